/*
 * Runs the social and policy links inside the loaded default scene, with and without a network.
 * One table pairs each opener with its page, and both tests walk through it, checking the opened
 * URLs and whether the no-internet dialog is shown.
 */
#include "framework/services/PublishManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/GameScenes.h"

namespace rs {
namespace {

const std::string kInternet = "GameManager/CommonUI/InternetCautionScreen";

class PublishManagerLinksTest : public test::DefaultScene {
 protected:
  // The base set-up comes first; the scene is then loaded and taken past the logo, so that the
  // links are tested after start-up.
  void SetUp() override {
    DefaultScene::SetUp();
    Load(engine);
    PastLogo();
  }
  struct Link {
    const char* name;
    std::function<bool()> open;
    std::function<const std::string&()> page;
  };
  static std::vector<Link> Links() {
    return {
        {"Facebook", PublishManager::OpenFacebookPage, PublishManager::FacebookPage},
        {"Instagram", PublishManager::OpenInstagramPage, PublishManager::InstagramPage},
        {"Twitter", PublishManager::OpenTwitterPage, PublishManager::TwitterPage},
        {"Policy",
         [] {
           // The lambda supplies a fixed true to fit the table, so it says nothing about whether
           // the page opened; the offline test therefore skips that check for this entry.
           PublishManager::OpenPolicyPage();
           return true;
         },
         PublishManager::PolicyPage},
    };
  }
};

TEST_F(PublishManagerLinksTest, OnlineEachLinkOpensItsPageAndReturnsTrue) {
  for (const Link& link : Links()) {
    SCOPED_TRACE(link.name);
    // Starts each link with no recorded events, so the comparison sees its URL alone.
    events.clear();
    EXPECT_TRUE(link.open());
    EXPECT_EQ(Urls(), std::vector<std::string>{link.page()});
    EXPECT_FALSE(Shown(kInternet));
  }
}

TEST_F(PublishManagerLinksTest, OfflineEachLinkShowsTheNoInternetDialogAndOpensNothing) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  for (const Link& link : Links()) {
    SCOPED_TRACE(link.name);
    const bool opened = link.open();
    if (std::string(link.name) != "Policy") {
      EXPECT_FALSE(opened);
    }
    EXPECT_TRUE(Shown(kInternet));
    BackKey();  // closes the dialog for the next link
    EXPECT_FALSE(Shown(kInternet));
  }
  EXPECT_TRUE(Urls().empty());
  // The store pages do not test the network.
  PublishManager::OpenProductPage();
  // The count goes from zero to one while the network is still unreachable.
  EXPECT_EQ(Urls().size(), 1u);
}

}  // namespace
}  // namespace rs
