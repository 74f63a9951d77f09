#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/houseads/HouseAdCatalogue.h"
#include "framework/houseads/HouseAdNativeData.h"
#include "platform/core/Component.h"
#include "platform/core/MulticastAction.h"
#include "platform/device/DateTime.h"
#include "platform/routines/Routine.h"

namespace rs {

class VideoPlayer;

/// The catalogue of the maker's other apps that the cross-promotion panels advertise. At its
/// first frame it fetches the version file from the maker's web folder and, when the version
/// date is newer than the one last fetched or no cached copy exists, the data file, which it
/// keeps in the cache folder; then it parses the catalogue into a boost and a normal list,
/// marks the installed apps and announces the end of loading. The entry a panel shows is
/// picked by ChooseHouseAdEntry (HouseAdRotation.h) from the rotation the preferences keep.
/// One per scene; the state below is kept per engine, and the static calls act on the running
/// engine's.
class HouseAdManager : public Component {
 public:
  /// Name of the version file inside the maker's web folder.
  std::string nativeVersionTextFile;
  /// Name of the data file inside the maker's web folder; the cached copy has the same name
  /// (sub-folders included) inside the cache folder.
  std::string nativeDataTextFile;
  /// Showings after which the rotation moves on, for an entry that was not clicked and for one
  /// that was.
  int defaultShowNum = 3;
  int clickedShowNum = 6;

  /// Editor fields: nativeVersionTextFile, nativeDataTextFile, defaultShowNum, clickedShowNum.
  static void Reflect(FieldList<HouseAdManager>& f);

  /// The running engine's live manager, or null.
  static HouseAdManager* Instance();
  /// Web folder of the promotion videos, from line 0 of the data file; empty until parsed.
  static const std::string& NativeVideoFolderUrl();
  /// The last parsed boost (normal) section added an entry whose app is not installed.
  static bool HaveToShowNativeBoost();
  static bool HaveToShowNativeNormal();
  /// Entries in file order; emptied when a manager claims its place and only appended to after.
  static const std::vector<HouseAdNativeData>& NativeBoostDatas();
  static const std::vector<HouseAdNativeData>& NativeNormalDatas();
  /// A catalogue has been parsed in this engine; never returns to false.
  static bool LoadedNativeData();
  /// The catalogue date the version file gave, once read.
  static DateTime NativeUpdateDate();
  /// Run each time the loading routine has parsed a catalogue. Panels add themselves with an
  /// owner, so a destroyed panel is never called.
  static MulticastAction<>& LoadNativeDataEndAction();

  /// Chooses the entry a panel shows and, when it must be loaded, starts loading its video
  /// into `video` (null: no video) and hands back its store link, game name and description;
  /// `haveToLoad` is cleared by a load, and the other three are only written by one. Returns the
  /// entry's index in the list being shown (boost while a boost app is not installed, else
  /// normal). A stored index outside that list starts the rotation over at its first entry
  /// that is not installed. With no manager or nothing to show it returns 0 and changes nothing.
  static int LoadNativeData(VideoPlayer* video, std::string& storeLink, std::string& gameName,
                            std::string& contents, bool& haveToLoad);
  /// Parses a data file's text into the lists (appending) and sets the video folder and the
  /// flags of the sections read; asks the device for each entry's installed flag. Traces
  /// {"ev":"houseads_loaded","boost":B,"normal":N} and returns true when the whole text parsed;
  /// otherwise logs a warning naming the bad line and returns false, keeping the entries read
  /// before it.
  static bool LoadNativeDatas(std::string_view text);

  /// The cache file a video name is kept in: the cache folder joined with `name`, or empty
  /// (with a logged error) when the name would lead out of the folder (DataManager::CachePath):
  /// whatever a catalogue says, its files stay inside the cache folder.
  static std::string VideoCachePath(std::string_view name);

  /// Told by a panel whose player could not play the video the manager loaded into it: the
  /// cached copy is removed and fetched again after a pause that grows with each broken copy
  /// of that file (RetryBackoff; the first is logged as a warning), and the player is pointed at
  /// the new copy. Reports for a copy already being replaced, or for a source the manager did
  /// not load, change nothing.
  static void ReplaceBrokenVideo(VideoPlayer& video);
  /// Told by a panel whose player prepared its video: the pauses of that file start over.
  static void VideoPrepared(const VideoPlayer& video);

  /// Claims the manager's place (a duplicate switches its own object off) and empties the lists.
  void Awake() override;
  /// Offline, parses the cached data file at once when there is one; then starts the loading
  /// routine.
  void Start() override;

 private:
  struct VideoSource;
  struct State;
  static State* Find();
  static State& Shared();

  /// Fetches the version file and, when it is newer than the stored date or nothing is cached,
  /// the data file; parses and announces the catalogue. A version file that is empty or holds no
  /// date, or an empty catalogue, leaves the cached copy in use (shown and announced, if not yet
  /// parsed) and both are fetched again after a growing pause; a download that has not arrived
  /// after kCachedCopyAfterSeconds shows the cached copy meanwhile.
  Routine LoadNativeDataRoutine();
  /// Parses and announces the cached copy unless a catalogue is parsed already; true when it did.
  bool ShowCachedCopy(std::string_view why);
  /// True while the download routine is still running.
  bool Downloading(RoutineHandle download) const;
  Routine FetchVideoAgainRoutine(std::string localPath, float pauseSeconds,
                                 Handle<VideoPlayer> video);
  /// Web address of a catalogue file: domain, controller folder and name joined by "/".
  static std::string CatalogueUrl(std::string_view fileName);
  /// The address an entry's video is fetched from: its own when its name holds "http", else the
  /// catalogue's video folder joined with its name. Both come from downloaded data, so only an
  /// http or https address qualifies (and a relative file folder when the catalogue itself is a
  /// packaged file); anything else is logged as an error and gives "".
  std::string VideoAddress(const HouseAdNativeData& entry) const;
  void LoadVideo(const HouseAdNativeData& entry, VideoPlayer& video);
};

}  // namespace rs
