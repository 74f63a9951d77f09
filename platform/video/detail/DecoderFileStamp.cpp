// What a decoder knows of the file it opened, shared by every build's decoder: a file replaced or
// rewritten since (another copy downloaded over it) is told apart from the one being played.
#include <sys/stat.h>

#include <mutex>

#include "platform/video/detail/VideoDecoder.h"

namespace rs::detail {

bool VideoDecoder::FileStamp::operator==(const FileStamp& o) const {
  return device == o.device && inode == o.inode && size == o.size &&
         modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
}

bool VideoDecoder::Stamp(const std::string& path, FileStamp& out) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  out = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return true;
}

bool VideoDecoder::OpenedFileUnchanged() const {
  FileStamp opened;
  {
    std::lock_guard lock(mutex_);
    if (!openedKnown_) return true;
    opened = opened_;
  }
  FileStamp now;
  return Stamp(path_, now) && now == opened;
}

}  // namespace rs::detail
