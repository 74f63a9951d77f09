#include "platform/storage/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/StreamBytes.h"

namespace rs {

namespace fs = std::filesystem;

namespace {

std::string Failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

/// A partial-file name no other write of this process or of another one picks.
fs::path PartialPath(const fs::path& target) {
  static std::atomic<uint64_t> counter{0};
  std::string name = target.filename().string();
  name += WholeFile::kPartialMarker;
  name += std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

/// Writes all of `bytes` to `fd` and flushes them to the disk; 0 or the errno of the failure.
int WriteAndSync(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  while (::fsync(fd) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

/// Flushes the folder's entries to the disk, so a rename into it survives a power cut; 0 or the
/// errno of the failure. A file system that cannot sync a folder (EINVAL) keeps its entries by
/// other means, so that is no failure.
int SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno != EINVAL) error = errno;
    break;
  }
  ::close(fd);
  return error;
}

}  // namespace

std::optional<std::vector<uint8_t>> WholeFile::ReadBytes(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes = ReadStreamBytes<std::vector<uint8_t>>(in);
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> WholeFile::ReadText(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text = ReadStreamBytes<std::string>(in);
  if (in.bad()) return std::nullopt;
  return text;
}

std::string WholeFile::Write(const fs::path& path, std::span<const uint8_t> bytes) {
  if (path.filename().empty()) return "cannot write " + path.string() + ": it names no file";
  std::error_code error;
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder " + folder.string() + ": " + error.message();
  }
  const fs::path partial = PartialPath(path);
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Failure("cannot create", partial, errno);
  const int writeError = WriteAndSync(fd, bytes);
  const int closeError = ::close(fd) == 0 ? 0 : errno;
  if (writeError != 0 || closeError != 0) {
    ::unlink(partial.c_str());
    return Failure("cannot write", partial, writeError != 0 ? writeError : closeError);
  }
  if (::rename(partial.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(partial.c_str());
    return Failure("cannot replace", path, renameError);
  }
  if (const int syncError = SyncFolder(folder); syncError != 0)
    return Failure("cannot sync the folder of", path, syncError);
  return {};
}

std::string WholeFile::WriteText(const fs::path& path, std::string_view text) {
  return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool WholeFile::IsPartialName(std::string_view fileName) {
  return fileName.find(kPartialMarker) != std::string_view::npos;
}

int WholeFile::RemovePartialFiles(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return 0;
  std::vector<fs::path> partials;
  for (fs::recursive_directory_iterator
           it(folder, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && IsPartialName(it->path().filename().string()))
      partials.push_back(it->path());
  }
  int removed = 0;
  for (const fs::path& partial : partials)
    if (fs::remove(partial, error)) ++removed;
  return removed;
}

}  // namespace rs
