/*
 * Feeds hand-built catalogue texts to HouseAdCatalogue::Parse and compares the result flags, the
 * two lists and the package queries with what each text must give. A text has a first line with
 * the video folder after its tab, a header line, then boost entries and normal entries; a section
 * ends at a line whose second column is empty, or at the end of the text. Parsed runs the parser
 * with an installed-package lookup that records its calls, so a test can check the output and the
 * questions asked. The failedLine of a result counts from zero, the number in an error message
 * from one.
 */
#include "framework/houseads/HouseAdCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace rs {
namespace {

constexpr std::string_view kPrefix = "https://store.example/details?id=";

/// Parses with the given packages installed.
struct Parsed {
  // Parse is called from the body, not an initialiser, because boost, normal and asked are
  // declared after result: they must be constructed before the parser appends to the lists and the
  // lookup records its calls.
  explicit Parsed(std::string_view text, std::set<std::string> installed = {}) {
    result = HouseAdCatalogue::Parse(
        text, kPrefix,
        [&](const std::string& package) {
          asked.push_back(package);
          return installed.count(package) > 0;
        },
        boost, normal);
  }
  HouseAdCatalogue::Result result;
  std::vector<HouseAdNativeData> boost, normal;
  std::vector<std::string> asked;
};

/// One entry line: label, package, link, iOS id, iOS link, video, name, description.
std::string Entry(const std::string& package, const std::string& link = "",
                  const std::string& name = "Game") {
  return "label\t" + package + "\t" + link + "\tios.id\tios-link\tclip.mp4\t" + name + "\tText";
}

const std::string kHead = "date\thttps://cdn.example/videos\nheader\n";
// The label in the first column has no effect; the empty second column is what ends a section.
const std::string kClose = "closing\t\n";

TEST(HouseAdCatalogueTest, CompletesPackagesAndLinksAndReadsTheOtherColumnsAsWritten) {
  const std::string text =
      kHead +
      "boost\tracer\t\tR\tiR\tr.mp4\tRacer\tFast cars\textra\tcolumns\n" +  // short, no link
      Entry("org.other.app", "market://details?id=x") + "\n" +              // no "http"
      Entry("dots", "see http://x.example") + "\n" +                        // "http" anywhere
      kClose + Entry("  spaced  ", "https://a.example/p", " Name ") + "\r\n" +
      Entry("Cr", "", "Name\r") + "\n" + kClose + Entry("ignored") + "\n";
  // The lookup receives completed names, so the installed set must hold the full package name, not
  // the bare "dots" written in the text.
  const Parsed p(text, {"com.kestrivane.dots"});
  ASSERT_TRUE(p.result.ok) << p.result.error;
  EXPECT_EQ(p.result.videoFolderUrl, "https://cdn.example/videos");
  ASSERT_EQ(p.boost.size(), 3u);
  const HouseAdNativeData racer{"com.kestrivane.racer",
                                std::string(kPrefix) + "com.kestrivane.racer",
                                "R",
                                "iR",
                                "r.mp4",
                                "Racer",
                                "Fast cars",
                                false};
  EXPECT_EQ(p.boost[0], racer);
  EXPECT_EQ(p.boost[1].androidPackageName, "org.other.app");
  // The written link has no "http" in it, so it is replaced by the prefix followed by the package
  // name.
  EXPECT_EQ(p.boost[1].androidStoreLink, std::string(kPrefix) + "org.other.app");
  EXPECT_EQ(p.boost[2].androidStoreLink, "see http://x.example");
  EXPECT_TRUE(p.boost[2].installed);
  ASSERT_EQ(p.normal.size(), 2u);
  EXPECT_EQ(p.normal[0].androidPackageName, "com.kestrivane.  spaced  ");  // nothing trimmed
  EXPECT_EQ(p.normal[0].gameName, " Name ");
  EXPECT_EQ(p.normal[0].contents, "Text");    // the CR LF pair is one line feed
  EXPECT_EQ(p.normal[1].gameName, "Name\r");  // a lone CR stays in its column
  EXPECT_TRUE(p.result.haveToShowBoost);
  EXPECT_TRUE(p.result.haveToShowNormal);
  // The lookup runs once per entry, in text order. The package "ignored" is missing because the
  // second closing line ends the normal section and nothing after it is read.
  EXPECT_EQ(p.asked, (std::vector<std::string>{"com.kestrivane.racer", "org.other.app",
                                               "com.kestrivane.dots", "com.kestrivane.  spaced  ",
                                               "com.kestrivane.Cr"}));
}

TEST(HouseAdCatalogueTest, AnEmptyColumnOneClosesEachSection) {
  // Line 2 closes the boost section at once: the normal section starts at line 3.
  const Parsed p(kHead + kClose + Entry("a") + "\n" + Entry("b") + "\n" + kClose + Entry("c"));
  ASSERT_TRUE(p.result.ok);
  EXPECT_TRUE(p.boost.empty());
  EXPECT_FALSE(p.result.haveToShowBoost);
  ASSERT_EQ(p.normal.size(), 2u);
  EXPECT_EQ(p.normal[1].androidPackageName, "com.kestrivane.b");

  // The end of the text ends a section too; a text of its first line alone has no entries.
  const Parsed headOnly("date\tfolder");
  EXPECT_TRUE(headOnly.result.ok);
  EXPECT_EQ(headOnly.result.videoFolderUrl, "folder");
  const Parsed boostToTheEnd(kHead + Entry("a"));
  EXPECT_TRUE(boostToTheEnd.result.ok);
  EXPECT_EQ(boostToTheEnd.boost.size(), 1u);
  EXPECT_TRUE(boostToTheEnd.normal.empty());
  // The normal section counts as read although the text ended before it began: normalRead tells
  // that no bad line stopped the section, while haveToShowNormal needs an entry whose app is not
  // installed.
  EXPECT_TRUE(boostToTheEnd.result.normalRead);
  EXPECT_FALSE(boostToTheEnd.result.haveToShowNormal);
}

TEST(HouseAdCatalogueTest, ASectionWhoseAppsAreAllInstalledHasNothingToShow) {
  const Parsed p(kHead + Entry("a") + "\n" + Entry("b") + "\n" + kClose + Entry("c"),
                 {"com.kestrivane.a", "com.kestrivane.b"});
  ASSERT_TRUE(p.result.ok);
  // Installed entries stay in the list; being installed affects the flag alone. Two of two
  // installed makes it false, and one missing app would make it true.
  EXPECT_EQ(p.boost.size(), 2u);
  EXPECT_FALSE(p.result.haveToShowBoost);
  EXPECT_TRUE(p.result.haveToShowNormal);
}

TEST(HouseAdCatalogueTest, ALineFeedEndingTheTextDoesNotOpenAnEmptyLine) {
  for (const std::string end : {"\n", "\r\n"}) {
    const Parsed p(kHead + Entry("a") + "\n" + kClose + Entry("b") + end);
    EXPECT_TRUE(p.result.ok) << p.result.error;
    EXPECT_EQ(p.normal.size(), 1u);
    EXPECT_TRUE(p.result.haveToShowNormal);
  }
  // Only the one line feed: an empty line before it is read, and has no tab.
  const Parsed twice(kHead + Entry("a") + "\n\n");
  EXPECT_FALSE(twice.result.ok);
  // Indexes 0 to 2 are the folder line, the header and the entry, so the empty line is index 3.
  EXPECT_EQ(twice.result.failedLine, 3u);
}

struct BadCase {
  std::string text;
  size_t line;
  std::string error;
  size_t boostKept;
  bool boostRead;
};

TEST(HouseAdCatalogueTest, ABadLineFailsTheParseThereKeepingWhatCameBefore) {
  const std::vector<BadCase> cases = {
      {"", 0, "line 1: no tab before the video folder", 0, false},
      {"no tab\n" + Entry("a"), 0, "line 1: no tab before the video folder", 0, false},
      {kHead + Entry("a") + "\nno tab here\n", 3, "line 4: no tab", 1, false},
      {kHead + "x\tshort\t1\t2\t3\t4\t5", 2, "line 3: 7 columns, an entry needs 8", 0, false},
      {kHead + Entry("a") + "\n" + kClose + Entry("b") + "\nx\tc\t1", 5,
       "line 6: 3 columns, an entry needs 8", 1, true},
  };
  for (const BadCase& c : cases) {
    const Parsed p(c.text);
    EXPECT_FALSE(p.result.ok) << c.text;
    EXPECT_EQ(p.result.failedLine, c.line) << c.text;
    EXPECT_EQ(p.result.error, c.error) << c.text;
    EXPECT_EQ(p.boost.size(), c.boostKept) << c.text;
    // In the last case alone the closing line comes before the bad one, so boostRead is true there
    // even though the parse fails.
    EXPECT_EQ(p.result.boostRead, c.boostRead) << c.text;
    EXPECT_FALSE(p.result.normalRead) << c.text;
  }
  // The normal entries read before a bad line stay too.
  const Parsed late(kHead + kClose + Entry("a") + "\n" + Entry("b") + "\nbad");
  EXPECT_EQ(late.normal.size(), 2u);
  EXPECT_TRUE(late.result.videoFolderRead);
}

TEST(HouseAdCatalogueTest, ParsesAppendToTheListsTheyAreGiven) {
  std::vector<HouseAdNativeData> boost, normal;
  const std::string text = kHead + Entry("a") + "\n" + kClose + Entry("b");
  // A null lookup is accepted. Neither call clears the lists, so each adds one entry per section;
  // a caller that wants just the newest catalogue has to empty them first.
  HouseAdCatalogue::Parse(text, kPrefix, nullptr, boost, normal);
  HouseAdCatalogue::Parse(text, kPrefix, nullptr, boost, normal);
  EXPECT_EQ(boost.size(), 2u);
  EXPECT_EQ(normal.size(), 2u);
}

}  // namespace
}  // namespace rs
