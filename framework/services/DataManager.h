#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/services/EngineSingleton.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/device/DateTime.h"
#include "platform/math/Color.h"
#include "platform/routines/Routine.h"

namespace rs {

class RawImage;
class VideoPlayer;

/// A text that does not have the form a parser expects (a date stamp that is not
/// "yy.MM.dd" or "yy.MM.dd.HH").
class FormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

/// One member of an enumeration and its name, for GetEnumFromString's name tables.
template <class T>
struct EnumName {
  std::string_view name;
  T value;
};

/// Packaged data texts, downloads kept as cache files, the catalogue date-stamp parser and two
/// colour helpers. Every operation is static; the one live component (the first created; a
/// duplicate switches its own object off) hosts the download routines, which end with it.
///
/// Cache paths. A path that starts with the cache folder (CacheFolder) followed by "/" is a
/// cache path: what follows is the cache name, usually a name taken from a download
/// (GetFileNameFromUrl, a catalogue column). Every operation that takes a local path refuses a
/// cache path whose name is empty, starts with "/", holds ".." or a backslash (or a NUL byte),
/// with one logged error, and does nothing else, so a downloaded name can never reach outside the
/// cache folder. Callers that build "CacheFolder() + "/" + name" get this check for free by
/// passing the path to these operations (or use CachePath to check first). Paths elsewhere are
/// the caller's own choice and are taken as given.
///
/// One loader per cache file: a load of a file that another load of the same engine is fetching
/// sends no request of its own; it waits for that fetch and then reads the copy it wrote (a
/// waiting image or video load with no view left and no finish event just ends). A failed
/// request is sent again after a pause of scaled time that grows (RetryBackoff: 1 s doubling up
/// to a minute, with jitter from a source of the engine's own, so runs repeat); the log says the
/// first failure and the recovery, not every retry.
///
/// Cache files are written whole or not at all (WholeFile): a write that is cut off leaves the
/// old file or none, and its partial file is never read as a cached copy; the component removes
/// partial files left in the cache folder by processes that have gone when it is created. Below
/// the cache folder no symbolic link is followed for writing: a link where a folder of a cache
/// name should be makes the write fail, so the cache folder holds everything written to it.
class DataManager : public Component {
 public:
  /// A caller-owned text buffer that a routine fills; shared so that it outlives whichever of
  /// the routine and its caller ends first.
  using TextBuffer = std::shared_ptr<std::string>;
  /// Called with a downloaded text.
  using ParseFunction = std::function<void(const std::string&)>;
  /// Called when a load has finished; may be empty.
  using FinishEvent = std::function<void()>;

  /// How many requests LoadWebTextAndParseRoutine sends before it gives up.
  static constexpr int kParseRequestLimit = 11;
  /// The size of the texture an image load starts from (decoding replaces it).
  static constexpr int kImageTextureSize = 512;
  /// Seconds between reachability tests while there is no network (real time).
  static constexpr float kNetworkWaitSeconds = 1.0f;
  /// The largest body a text load takes (a catalogue, a version file) and the largest image or
  /// video body, unless SetDownloadLimits changed them. A body beyond its limit, by its
  /// Content-Length or as it arrives (a server that never ends it), is a failed request and is
  /// retried like any other. Text is kept in memory; images and videos go to their partial file
  /// as they arrive.
  static constexpr uint64_t kDefaultTextLimitBytes = 2ull * 1024 * 1024;
  static constexpr uint64_t kDefaultMediaLimitBytes = 256ull * 1024 * 1024;

  /// Sets the running engine's limits (each at least 1 byte) for the requests sent from now on.
  static void SetDownloadLimits(uint64_t textBytes, uint64_t mediaBytes);
  /// The running engine's limits (the defaults without an engine).
  static uint64_t TextDownloadLimit();
  static uint64_t MediaDownloadLimit();

  /// The running engine's live manager, or null.
  static DataManager* Instance() { return EngineSingleton<DataManager>::Get(); }

  /// Claims Instance (a duplicate switches its object off) and removes partial files left in
  /// the cache folder by writes of processes that have gone (never another running instance's).
  void Awake() override;

  /// The text of the packaged resource "Data/" + fileName below the data folder (the file of
  /// that name, else the same name with ".txt"). A missing resource logs fileName + " : 파일 없음."
  /// and an empty one fileName + " : 내용 없음." as errors; both return "".
  static std::string GetStringFromLocalText(const std::string& fileName);
  /// The part of `url` after its last "/" (all of it when it has none; "" when it ends in "/").
  static std::string GetFileNameFromUrl(std::string_view url);
  /// Creates the folder part of `localPath` (everything before its last "/") with its missing
  /// parents; nothing when there is no "/" or the folder exists. A refused cache path or a folder
  /// that cannot be made is logged as an error.
  static void FindAndCreateFolder(const std::string& localPath);
  /// The date stamp at the start of a catalogue text: the first tab-separated field of its first
  /// line (CR LF read as LF), "yy.MM.dd" (at midnight) when it has three "."-separated parts,
  /// else "yy.MM.dd.HH". Each part is exactly two digits; years 00-49 are 2000-2049 and 50-99
  /// are 1950-1999, as the invariant calendar reads two-digit years. Throws FormatError when the
  /// field does not match or names no date.
  static DateTime GetDateTime(std::string_view text);

  /// The application's temporary cache folder, where cache paths live.
  static std::string CacheFolder();
  /// CacheFolder() + "/" + name, or nothing (with one logged error) when the name is refused or
  /// there is no cache folder.
  static std::optional<std::string> CachePath(std::string_view name);
  /// False, with one logged error naming the path, for a refused cache path (see the class
  /// comment); true for every other path.
  static bool IsAllowedLocalPath(std::string_view localPath);
  /// Replaces the file at `localPath` by `text` whole or not at all, creating its folder; false,
  /// with one logged error, when the path is refused or the write fails.
  static bool WriteCacheText(const std::string& localPath, std::string_view text);

  /// Starts LoadCachedWebTextRoutine on the live manager (an error is logged when there is none).
  static void LoadCachedWebText(TextBuffer result, std::string localPath, std::string webUrl);
  /// Empties `result`, then fills it from the file at `localPath` when there is one (however old
  /// or empty), else from a download of `webUrl` (LoadWebTextRoutine on the live manager) that
  /// is then written whole to `localPath`. The caller polls `result`: not empty means done.
  static Routine LoadCachedWebTextRoutine(TextBuffer result, std::string localPath,
                                          std::string webUrl);
  /// Waits for the network (testing once a real second), then downloads `webUrl` and appends the
  /// text to `result`. A failed request is sent again after a growing pause (see the class
  /// comment), without end.
  static Routine LoadWebTextRoutine(TextBuffer result, std::string webUrl);
  /// As LoadWebTextRoutine, but hands the text to `parseFunction`; a failed request is sent again
  /// at once, and after kParseRequestLimit failed requests the routine ends without calling it.
  /// The log says the first failure and a recovery only.
  static Routine LoadWebTextAndParseRoutine(std::string webUrl, ParseFunction parseFunction);

  /// Starts LoadCachedWebImageRoutine on the live manager (an error is logged when there is none).
  static void LoadCachedWebImage(std::string localPath, std::string webUrl,
                                 Handle<RawImage> rawImage, FinishEvent finishLoadEvent);
  /// Decodes the PNG or JPEG at `localPath` when there is a good one, else downloads `webUrl`
  /// until a body decodes, stores it whole at `localPath`; then shows the texture in `rawImage`
  /// (if it is still there) and calls `finishLoadEvent` (if any). Retries without end.
  static Routine LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                           Handle<RawImage> rawImage, FinishEvent finishLoadEvent);

  /// Starts LoadCachedWebVideoRoutine on the live manager (an error is logged when there is none).
  static void LoadCachedWebVideo(std::string localPath, std::string webUrl,
                                 Handle<VideoPlayer> video, FinishEvent finishLoadEvent);
  /// Downloads `webUrl` whole to `localPath` unless a file is there (its content is not
  /// checked), retrying without end; then makes the file `video`'s source (if the player is still
  /// there), waits a frame when it is not prepared yet and calls `finishLoadEvent` (if any).
  static Routine LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                           Handle<VideoPlayer> video, FinishEvent finishLoadEvent);

  /// True when `data` starts with the PNG signature or the JPEG/JFIF header; otherwise logs
  /// "Texture cannot be loaded" and returns false (data shorter than a signature matches none).
  static bool CheckPngFile(std::span<const uint8_t> data);
  /// The colour with its HSV value halved (alpha comes back as 1, not carried over).
  static Color ConvertColorValueInHalf(Color color);
  /// The colour with its HSV value times (1 - ratio) (alpha comes back as 1).
  static Color ReduceColorValueByRatio(Color color, float ratio);

 private:
  friend struct DataManagerTestPeer;

  /// The member of `names` whose name equals `value` with surrounding white space trimmed,
  /// compared without regard to ASCII case; the first entry when none matches. C++ has no enum
  /// reflection, so the enumeration's members come as a table in declaration order.
  template <class T, size_t N>
  static T GetEnumFromString(std::string_view value, const std::array<EnumName<T>, N>& names) {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    static_assert(N > 0, "the name table lists no member");
    const std::string_view trimmed = TrimWhiteSpace(value);
    for (const EnumName<T>& entry : names)
      if (EqualsIgnoringCase(entry.name, trimmed)) return entry.value;
    return names[0].value;
  }
  static std::string_view TrimWhiteSpace(std::string_view text);
  static bool EqualsIgnoringCase(std::string_view a, std::string_view b);

  /// The live manager to start a routine on, or null after logging that `what` cannot run.
  static DataManager* Host(std::string_view what);
};

}  // namespace rs
