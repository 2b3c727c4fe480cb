// Pictures of the screen as PNG files (platform/picture/picture.h).
#include "platform/picture/picture.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/library/graphics.h"
#include "platform/picture/palette_png.h"

namespace platform {

bool write_screen_png(const std::string& path, const uint8_t* screen, int scale, std::string& error,
                      int* error_number) {
  return write_indexed_png(path, screen, kWidth, kHeight, kWidth, scale, error, error_number);
}

bool write_indexed_png(const std::string& path, const uint8_t* pixels, int width, int height,
                       int stride, int scale, std::string& error, int* error_number) {
  if (error_number) *error_number = 0;
  const std::vector<uint8_t> bytes = palette_png(pixels, width, height, stride, scale);
  // Written under a name of its own and renamed once complete: a failed write leaves neither a
  // half picture nor a loss of whatever had the name before. "x": only a file made here is ever
  // removed here.
  const std::string part = path + ".part";
  std::FILE* file = bytes.empty() ? nullptr : std::fopen(part.c_str(), "wbx");
  if (!file) {
    if (error_number) *error_number = bytes.empty() ? ENOMEM : errno;
    error = "cannot create " + part;
    return false;
  }
  errno = 0;  // what a failed write leaves here is its reason
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // A full disk shows as a failed write or, buffered, as a failed close: errno tells which.
  int failure = ok ? 0 : (errno ? errno : EIO);
  if (std::fclose(file) != 0 && ok) ok = false, failure = errno;
  if (ok && std::rename(part.c_str(), path.c_str()) != 0) ok = false, failure = errno;
  if (!ok) {
    if (error_number) *error_number = failure ? failure : EIO;
    error = "cannot write " + path;
    std::remove(part.c_str());
  }
  return ok;
}

std::string picture_title(bool saved, const std::string& path) {
  // ASCII only: under the C locale the program runs in, Xlib cannot set a title with other
  // characters at all. The file's own name always is; a folder with accents is left out.
  if (!saved) return "Curvana - erro ao guardar a imagem";
  bool ascii = true;
  for (unsigned char c : path) ascii = ascii && c >= 32 && c < 127;
  const size_t slash = path.rfind('/');
  return "Curvana - imagem guardada: " +
         (ascii || slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string write_failure_reason(int error_number) {
  switch (error_number) {
    case EACCES:
    case EPERM:
      return "sem permissão de escrita";
    case ENOSPC:
      return "disco cheio";
    case EDQUOT:
      return "cota de disco esgotada";
    case EROFS:
      return "disco só de leitura";
    case ENOENT:
    case ENOTDIR:
      return "a pasta não existe";
    case EISDIR:
      return "já existe uma pasta com esse nome";
    case EEXIST:
      return "o arquivo já existe";
    case ENAMETOOLONG:
      return "nome longo demais";
    default:
      return "erro de escrita " + std::to_string(error_number);
  }
}

PictureResult save_picture_pair(const std::string& folder, const std::string& home,
                                const std::tm& when, const PictureFileSystem& fs) {
  PictureResult r;
  r.folder = folder;
  if (!fs.writable(folder) && !home.empty() && home != folder && fs.writable(home)) {
    r.refused = folder;
    r.folder = home;
    r.fell_back = true;
  }
  const PicturePaths paths = picture_paths(r.folder, when, fs.exists);
  r.exact = paths.exact;
  r.print = paths.print;
  int failure = fs.write(paths.exact, 1);
  if (failure == 0) {
    failure = fs.write(paths.print, kPrintScale);
    // The pair or nothing: a lone exact picture would be taken for the whole of it.
    if (failure != 0) fs.remove(paths.exact);
  }
  r.saved = failure == 0;
  if (!r.saved) r.reason = write_failure_reason(failure);
  return r;
}

std::vector<std::string> picture_note(const PictureResult& r) {
  std::vector<std::string> lines;
  auto name = [](const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  };
  // A line longer than the screen's columns keeps its start and the end of the folder: its head
  // up to the first space, "...", and as many of the last characters as fit.
  auto fit = [](const std::string& text) {
    auto columns = [](const std::string& t) {
      size_t n = 0;
      for (unsigned char c : t) n += (c & 0xC0) != 0x80;
      return n;
    };
    if (columns(text) <= 76) return text;
    const std::string head = text.substr(0, text.find(' ') + 1) + "...";
    size_t from = text.size();
    while (from > 0 && columns(head + text.substr(from - 1)) <= 76) --from;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
    return head + text.substr(from);
  };
  if (!r.saved) {
    lines.push_back("Imagem NÃO guardada: " + r.reason + ".");
    lines.push_back(fit("Pasta: " + r.folder));
    return lines;
  }
  if (r.fell_back) lines.push_back(fit("Sem permissão na pasta " + r.refused + ";"));
  lines.push_back(
      std::string(r.fell_back ? "imagem guardada na pasta pessoal: " : "Imagem guardada: ") +
      name(r.exact));
  lines.push_back("e a cópia 4 vezes maior: " + name(r.print));
  lines.push_back(fit("Pasta: " + r.folder));
  return lines;
}

std::string picture_speech(const PictureResult& r) {
  auto name = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
  };
  if (!r.saved) return "Imagem não guardada: " + r.reason + ". Pasta " + name(r.folder) + ".";
  if (r.fell_back)
    return "Sem permissão na pasta " + name(r.refused) + "; imagem guardada na pasta pessoal.";
  return "Imagem guardada na pasta " + name(r.folder) + ".";
}

std::string pictures_folder(const std::string& xdg_output, const std::string& home,
                            const std::function<bool(const std::string&)>& is_folder) {
  std::string folder = xdg_output;
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
  // xdg-user-dir prints an absolute path; anything else is not an answer to trust.
  if (!folder.empty() && folder[0] == '/' && is_folder(folder)) return folder;
  if (!home.empty() && is_folder(home)) return home;
  return ".";
}

std::string pictures_folder() {
  std::string output;
  if (std::FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  const char* home = std::getenv("HOME");
  return pictures_folder(output, home ? home : "", [](const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  });
}

}  // namespace platform
