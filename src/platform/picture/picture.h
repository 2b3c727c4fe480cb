// Pictures of the screen on the desktop: the framebuffer written as palette PNG files
// (platform/picture/palette_png.h), their names and the folder they go to. Plain C++, used by the
// desktop window's picture key.
#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture/picture_files.h"

namespace platform {

// Writes the 640x480 screen of palette indices `screen` as a PNG of `scale` x `scale` pixel blocks
// (1: exactly the framebuffer), with the 16-colour palette as its own. False with a reason in
// `error` when the file cannot be written.
bool write_screen_png(const std::string& path, const uint8_t* screen, int scale, std::string& error,
                      int* error_number = nullptr);

// The same for any rectangle of palette indices, rows `stride` bytes apart (the build's icons are
// corners of the framebuffer).
bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height,
                       int stride, int scale, std::string& error, int* error_number = nullptr);

// The window's title for a few seconds after the picture `path` was saved, or could not be.
std::string picture_title(bool saved, const std::string& path);

// Why a file could not be written, in Portuguese, from the error number the system gave
// ("sem permissão de escrita", "disco cheio"...).
std::string write_failure_reason(int error_number);

// The F12 picture: the pair written into `folder`, or into `home` when `folder` cannot be
// written; `write(path, scale)` writes one file and gives 0 or the system's error number. When
// the second file of the pair fails, the first is removed again: a picture is the pair or
// nothing, and the note says which.
struct PictureResult {
  bool saved = false;
  std::string folder;      // where the pair went (or was to go)
  bool fell_back = false;  // `folder` is the home folder, the pictures folder refused
  std::string refused;     // the pictures folder that refused, when it did
  std::string exact, print;
  std::string reason;  // why nothing was saved
};
struct PictureFileSystem {
  std::function<bool(const std::string&)> exists;
  std::function<bool(const std::string&)> writable;  // a folder a file can be created in
  std::function<int(const std::string&, int)> write;
  std::function<void(const std::string&)> remove;
};
PictureResult save_picture_pair(const std::string& folder, const std::string& home,
                                const std::tm& when, const PictureFileSystem& fs);

// What the window shows over the picture and says aloud: where the pair went, the fallback, or
// why it failed. Lines of at most 76 characters (the screen's 80 columns less a margin).
std::vector<std::string> picture_note(const PictureResult& result);
// The same as speech says it: the folders by their names, no file names (a voice reads their
// digits and dashes one by one).
std::string picture_speech(const PictureResult& result);

// The folder for pictures: what `xdg-user-dir PICTURES` printed (`xdg_output`, its final line
// break included) when that is a folder, otherwise the home folder, otherwise the current one.
std::string pictures_folder(const std::string& xdg_output, const std::string& home,
                            const std::function<bool(const std::string&)>& is_folder);

// The same, asking xdg-user-dir and the file system.
std::string pictures_folder();

}  // namespace platform
