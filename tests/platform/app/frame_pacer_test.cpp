#include "platform/app/frame_pacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/app/dispatcher.h"
#include "platform/app/frame_demand.h"
#include "platform/app/input.h"
#include "platform/app/time.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

// Moves for `moving` seconds of game time, asking for frames while it does; notes presses.
class Mover : public Component {
 public:
  double moving = 0;
  int updates = 0;
  bool pressed = false;
  void Update() override {
    ++updates;
    if (Input::current().pointerPressed) pressed = true;
    if (moving > 0) {
      moving -= Time::deltaTime();
      FrameDemand::NextFrame();
    }
  }
};

Task Every(double seconds, int* count) {
  for (;;) {
    co_await Seconds(seconds);
    ++*count;
  }
}

class FramePacerTest : public testing::EngineTest {
 protected:
  // Idle slots that take no real time: a wait ends at once, cut short only by a signal.
  FramePacer Pacer() {
    FramePacer::Settings s;
    s.frame = [this](double game, double) { app().Tick(game); };
    s.wait = [](double) { return FrameDemand::Signalled(); };
    return FramePacer(s);
  }
};

TEST_F(FramePacerTest, SlotsNothingWantsPassWithoutFramesAndGameTimeKeepsUp) {
  int ticks = 0;
  auto* host = scene().CreateObject("Clock")->AddComponent<Mover>();
  host->StartTask(Every(1.0, &ticks));
  FramePacer pacer = Pacer();
  pacer.Run(600);  // ten seconds
  EXPECT_EQ(pacer.slotsPassed(), 600);
  EXPECT_EQ(ticks, 10) << "the timer's game time passed in full";
  EXPECT_LT(pacer.framesRun(), 60) << "about two frames a second: the timer's and the one after it";
  EXPECT_NEAR(Time::time(), 10.0, 1e-6);
}

TEST_F(FramePacerTest, WhatMovesGetsEveryFrameAndAStillSceneNone) {
  auto* mover = scene().CreateObject("Mover")->AddComponent<Mover>();
  mover->moving = 0.5;
  FramePacer pacer = Pacer();
  pacer.Run(30);
  EXPECT_EQ(pacer.framesRun(), 30);
  pacer.Run(600);
  EXPECT_LE(pacer.framesRun(), 30 + 3) << "once it stopped, nothing wanted a frame";
  // Input ends the wait: the next slot runs a frame that sees it.
  Input::PostPointerDown({10, 10});
  pacer.Run(1);
  EXPECT_TRUE(mover->pressed);
}

TEST_F(FramePacerTest, FastRunsJumpToTheNextTimerAndWaitForOutsideWorkWhileNothingIsDue) {
  int ticks = 0;
  auto* host = scene().CreateObject("Clock")->AddComponent<Mover>();
  host->StartTask(Every(2.0, &ticks));
  FramePacer::Settings s;
  s.fast = true;
  s.frame = [this](double game, double) { app().Tick(game); };
  FramePacer pacer(s);
  pacer.Run(600);
  EXPECT_EQ(ticks, 5);
  EXPECT_LT(pacer.framesRun(), 30);
  host->StopAllTasks();
  pacer.Run(2);
  // With nothing due, outside work ends the wait as soon as it signals.
  bool done = false;
  std::thread worker([&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Dispatcher::Post([&done] { done = true; });
  });
  pacer.Run(6000, [&] { return done; });  // a hundred seconds at most
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_LT(pacer.slotsPassed(), 600 + 2 + 600);
}

TEST_F(FramePacerTest, FastFramesWaitOutTheirSlotWhileOutsideWorkIsUnderWayUnlessItSignals) {
  auto* mover = scene().CreateObject("Mover")->AddComponent<Mover>();
  mover->moving = 1e9;  // wants every frame
  bool busy = false;
  bool signal = false;
  std::vector<double> waits;
  FramePacer::Settings s;
  s.fast = true;
  s.busy = [&] { return busy; };
  s.busySlotReal = 60;  // the stand-in wait below takes no real time
  s.frame = [this](double game, double) { app().Tick(game); };
  s.wait = [&](double seconds) {
    waits.push_back(seconds);
    return std::exchange(signal, false);
  };
  FramePacer pacer(s);
  pacer.Run(10);
  EXPECT_TRUE(waits.empty()) << "back to back while the game's own work is all there is";
  busy = true;
  pacer.Run(10);
  ASSERT_EQ(waits.size(), 10U) << "one wait after each frame";
  for (double w : waits) {
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 60);
  }
  signal = true;
  pacer.Run(1);
  EXPECT_EQ(pacer.framesRun(), 21) << "every slot still runs its frame";
  EXPECT_EQ(pacer.slotsPassed(), 21);
}

TEST_F(FramePacerTest, AnEventEndsARealWait) {
  auto* mover = scene().CreateObject("Mover")->AddComponent<Mover>();
  FramePacer::Settings s;
  s.frame = [this](double game, double) { app().Tick(game); };
  FramePacer pacer(s);
  pacer.Run(2);  // settles: nothing is wanted any more
  std::thread finger([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Input::PostPointerDown({5, 5});
  });
  pacer.Run(600, [&] { return mover->pressed; });  // ten seconds at most
  finger.join();
  EXPECT_TRUE(mover->pressed);
  EXPECT_LT(pacer.slotsPassed(), 600) << "the press ended the wait";
}

}  // namespace
}  // namespace engine
