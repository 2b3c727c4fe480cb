// The page's "Guardar imagem": the pair of files F12 writes, for the screen as it stands, held
// for the page to download (web/picture.js).
#pragma once
#include "platform/picture/picture_files.h"

namespace platform {

// Takes the pair now, named by the local time.
void take_page_pictures();
// The exact picture (0) or the 4x copy (1) of the last pair taken.
const PictureFile& page_picture(int which);

}  // namespace platform
