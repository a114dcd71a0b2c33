/*
 * Checks the waiting overlay, which blocks the screen at once and shows its spinner only after a
 * short delay. Connection sources register by name with functions to attach and detach a callback,
 * and the overlay hooks into them when it is pushed. Calling a stored callback with true or false
 * stands for a wait starting or ending. The tests follow how waits from several sources add up and
 * how the overlay gives way to a popup.
 */
#include "client/core/ui_network_progress.h"

#include <gtest/gtest.h>

#include "client/core/initialization.h"
#include "client/core/ui_base_popup.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

// A connection source standing in for a manager above the core.
struct FakeSource {
  // Filled when the overlay attaches and emptied when it detaches, so testing it tells whether the
  // source is connected.
  ProgressSources::Callback callback;
  int detaches = 0;
};

class UINetworkProgressTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (auto* name : {"DownloadManager", "PacketManager"}) {
      // The functions below keep this reference. A std::map does not move its entries when others
      // are added, so it stays valid.
      FakeSource& s = sources[name];
      ProgressSources::Add(
          name, [&s](ProgressSources::Callback c) { s.callback = std::move(c); },
          [&s] {
            s.callback = nullptr;
            ++s.detaches;
          });
    }
    MakeUIRoot();
    // Both sources are registered before the push, and the tests find their callbacks already set.
    progress = gm().Push<UINetworkProgress>(Initialization::kNETWORK_PROGRESS);
    ASSERT_NE(progress, nullptr);
  }
  void TearDown() override {
    // The registered functions refer to this fixture's map, so they are removed before the fixture
    // is destroyed.
    ProgressSources::Remove("DownloadManager");
    ProgressSources::Remove("PacketManager");
    ScreenTest::TearDown();
  }
  std::map<std::string, FakeSource> sources;
  UINetworkProgress* progress = nullptr;
};

TEST_F(UINetworkProgressTest, ShowsTheSpinnerOnlyAfterTheDelayButBlocksAtOnce) {
  EXPECT_FALSE(progress->gameObject().activeSelf());
  EXPECT_FALSE(progress->TopCheckable);
  ASSERT_TRUE(sources["PacketManager"].callback);
  sources["PacketManager"].callback(true);
  EXPECT_TRUE(progress->gameObject().activeSelf());
  EXPECT_FALSE(progress->IsSpinnerShown());
  EXPECT_EQ(gm().GetTopLayer(), nullptr);  // never the top layer
  RunSeconds(0.1);
  EXPECT_FALSE(progress->IsSpinnerShown());
  // The spinner is still hidden after 0.1 seconds and visible after 0.2, so the delay lies between
  // the two.
  RunSeconds(0.1);
  EXPECT_TRUE(progress->IsSpinnerShown());
  progress->Show();  // already up: the wait goes on
  EXPECT_TRUE(progress->IsSpinnerShown());
  // One end from the packet source is enough to hide the overlay, so the extra Show() did not add
  // a wait of its own.
  sources["PacketManager"].callback(false);
  EXPECT_FALSE(progress->gameObject().activeSelf());
  progress->Show();
  EXPECT_FALSE(progress->IsSpinnerShown());  // a fresh wait starts without the spinner
}

TEST_F(UINetworkProgressTest, TheDownloadSourceIsDetachedAndAttachedByCode) {
  progress->Notify(UINetworkProgress::kNOTIFY::DisconnectDownloadProgress);
  EXPECT_FALSE(sources["DownloadManager"].callback);
  EXPECT_TRUE(sources["PacketManager"].callback);
  gm().Notify<UINetworkProgress>(UINetworkProgress::kNOTIFY::ConnectDownloadProgress);
  ASSERT_TRUE(sources["DownloadManager"].callback);
  sources["DownloadManager"].callback(true);
  EXPECT_TRUE(progress->gameObject().activeSelf());
  gm().Pop<UINetworkProgress>();
  // The download source was detached once by code and once by the pop; the packet source only by
  // the pop.
  EXPECT_EQ(sources["DownloadManager"].detaches, 2);
  EXPECT_EQ(sources["PacketManager"].detaches, 1);
}

TEST_F(UINetworkProgressTest, EachSourceCountsAndAQuestionIsNeverUnderTheBlocker) {
  sources["PacketManager"].callback(true);
  progress->BeginWait();
  // This source never began a wait, so its end must not cancel one that belongs to another. After
  // EndWait() the packet source's wait is the one left.
  sources["DownloadManager"].callback(false);  // another source ending (an ad that failed to load)
  progress->EndWait();
  EXPECT_TRUE(progress->gameObject().activeSelf()) << "the packet source still waits";

  auto* popup = gm().Push<UIBasePopup>(Initialization::kPOPUP);
  ASSERT_NE(popup, nullptr);
  popup->UpdateConfirmButton(40001, false, {});
  popup->UpdateUI("Allow ads chosen for your interests?");
  EXPECT_FALSE(progress->gameObject().activeSelf()) << "the question takes the screen";
  // The overlay is hidden but the wait is still counted, which lets it return when the popup
  // closes.
  EXPECT_TRUE(progress->IsWaiting());
  popup->OnBtnConfirm();
  EXPECT_TRUE(progress->gameObject().activeSelf()) << "answered: the wait shows again";
  sources["PacketManager"].callback(false);
  EXPECT_FALSE(progress->gameObject().activeSelf());
}

}  // namespace
}  // namespace Vantor
