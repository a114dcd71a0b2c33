// The cost of one frame of a busy screen: 200 widgets (sliced sprites, labels with tags, textures,
// progress bars) in a clipped scrolling list and a few panels, with tweens and a scroll view moving
// so the widgets really change. Each iteration is one App::Tick plus the draw.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/render/frame_renderer.h"
#include "platform/storage/folders.h"
#include "platform/ui/atlas.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "platform/ui/tweens.h"

namespace {

using namespace engine;

// Running count that Add raises while Build lays out the screen; the benchmark reports it as its
// widgets counter.
struct Screen {
  int widgets = 0;
};

std::shared_ptr<UIAtlas> MakeAtlas() {
  auto pic = std::make_shared<Image>(64, 64);
  pic->Fill(Color::FromRgba8(0x2C, 0x2F, 0x50));
  // Filling 52 by 52 from (6, 6) leaves a 6-pixel dark edge on each side, as 6 + 52 + 6 = 64.
  pic->FillRect(6, 6, 52, 52, Color::FromRgba8(0xE8, 0xE0, 0xC8));
  auto atlas = std::make_shared<UIAtlas>("Bench", pic);
  atlas->AddSprite({"Slot", 0, 0, 64, 64, 10, 10, 10, 10});
  return atlas;
}

// Makes an object holding one W under parent, with pos relative to that parent, and counts it in
// s. Components put on the object afterwards, such as a collider, tween or progress bar, don't
// raise the count, and a widget made without this helper would be missing from it.
template <class W>
W* Add(Scene& scene, const char* name, Transform* parent, Vec3 pos, int w, int h, int depth, Screen& s) {
  SceneObject* o = scene.CreateObject(name, parent);
  o->transform().localPosition = pos;
  W* widget = o->AddComponent<W>();
  widget->SetDimensions(w, h);
  widget->depth = depth;
  ++s.widgets;
  return widget;
}

// A list screen like the mail box: a header, 38 rows of five widgets in a scroll view, a footer.
Screen Build(Scene& scene) {
  // Ends at 201 widgets: background and title, 38 rows of 5 (190) and 9 tabs.
  Screen s;
  auto atlas = MakeAtlas();
  auto photo = std::make_shared<Image>(96, 96);
  photo->Fill(Color::FromRgba8(0x90, 0x70, 0x50));
  scene.CreateObject("Camera")->AddComponent<UICamera>();
  SceneObject* root = scene.CreateObject("UIMailBox");
  root->AddComponent<UIPanel>()->depth = 10;
  auto* bg = Add<UITexture>(scene, "Bg", &root->transform(), {}, 720, 1280, 0, s);
  bg->solid = true;
  bg->color = Color::FromRgba8(0x16, 0x1A, 0x2E);
  auto* title = Add<UILabel>(scene, "Title", &root->transform(), {0, 560, 0}, 600, 60, 2, s);
  title->fontSize = 40;
  title->SetText("[b]Mail[/b] [E8C060](38)[-]");

  SceneObject* list = scene.CreateObject("List", &root->transform());
  auto* panel = list->AddComponent<UIPanel>();
  panel->depth = 11;
  // The clip window is 1000 high and rows sit 130 apart, so fewer than eight row steps fit in it
  // and most of the list lies outside.
  panel->clipping = UIPanel::Clipping::kClip;
  panel->clipSize = {680, 1000};
  list->AddComponent<UIScrollView>();
  for (int i = 0; i < 38; ++i) {
    // Rows run downwards: row 0 at 450, row 1 at 320, row 37 at -4360. A slot height of 120 leaves
    // a gap of 10.
    const float y = 450.0F - 130.0F * static_cast<float>(i);
    auto* slot = Add<UISprite>(scene, "Row", &list->transform(), {0, y, 0}, 660, 120, 0, s);
    slot->SetAtlas(atlas);
    slot->SetSpriteName("Slot");
    slot->type = UIBasicSprite::Type::kSliced;
    slot->gameObject().AddComponent<BoxCollider>();
    // The row's other four widgets hang under the slot, so their offsets count from it and they
    // scroll along with it.
    Transform* row = &slot->transform();
    auto* icon = Add<UITexture>(scene, "Icon", row, {-270, 0, 0}, 96, 96, 1, s);
    icon->SetMainTexture(photo);
    auto* name = Add<UILabel>(scene, "Name", row, {40, 25, 0}, 440, 40, 2, s);
    name->fontSize = 28;
    name->SetText("[2C2F50]Reward from the agency[-] no. " + std::to_string(i + 1));
    auto* when = Add<UILabel>(scene, "When", row, {40, -25, 0}, 440, 30, 2, s);
    when->fontSize = 20;
    // Cycles through 1 to 7, so row 0 and row 7 both show 1.
    when->SetText("[i]" + std::to_string(i % 7 + 1) + " days left[/i]");
    auto* bar = Add<UITexture>(scene, "Bar", row, {270, -40, 0}, 90, 10, 3, s);
    bar->solid = true;
    bar->type = UIBasicSprite::Type::kFilled;
    auto* progress = bar->gameObject().AddComponent<UIProgressBar>();
    progress->foregroundWidget = bar;
    // Steps from 0.0 to 0.9 and starts over every ten rows: row 23 gets 0.3, and no bar is set
    // full.
    progress->SetValue(static_cast<float>(i % 10) / 10.0F);
  }
  // A sibling of the list, not its child, so the tabs don't move with the scrolled rows.
  SceneObject* footer = scene.CreateObject("Footer", &root->transform());
  footer->AddComponent<UIPanel>()->depth = 12;
  for (int i = 0; i < 9; ++i) {
    // Nine tabs centred on 0, from -320 to 320; a width of 72 at steps of 80 leaves 8 between
    // them.
    auto* btn = Add<UISprite>(scene, "Tab", &footer->transform(), {-320.0F + 80.0F * static_cast<float>(i), -580, 0}, 72,
                              72, 0, s);
    btn->SetAtlas(atlas);
    btn->SetSpriteName("Slot");
    btn->type = UIBasicSprite::Type::kSliced;
    auto* pulse = btn->gameObject().AddComponent<TweenAlpha>();
    pulse->from = 0.4F;
    pulse->to = 1;
    // Swinging between 0.4 and 1 keeps the tabs changing for the whole run, where a one-way tween
    // would come to rest.
    pulse->style = UITweener::Style::kPingPong;
  }
  return s;
}

void BM_UiFrame(benchmark::State& state) {
  // The quoted name is an environment variable, the bare one a macro the build must define. The
  // macro's folder applies only when the variable is unset.
  if (std::getenv("VT_RESOURCE_DIR") == nullptr) Folders::SetResources(VT_RESOURCE_DIR);
  App app;
  FrameRenderer renderer;
  const Screen s = Build(app.scene());
  auto* view = app.scene().FindObjectOfType<UIScrollView>();
  // Runs ahead of the timed loop so that one-off work stays out of the figure.
  app.Tick(1.0 / 60);
  renderer.Draw(app.scene());  // the first frame lays out and rasterises every label
  float dir = 1;
  for (auto _ : state) {
    // Keep the list moving so clipping and culling change every frame.
    view->MoveRelative({0, 3 * dir});
    // Turns round just past either end: a step from 600 to 603 flips dir, and the next step leads
    // back to 600.
    if (view->transform().localPosition.y > 600 || view->transform().localPosition.y < 0) dir = -dir;
    app.Tick(1.0 / 60);
    renderer.Draw(app.scene());
    benchmark::DoNotOptimize(renderer.lastList().quads.size());
  }
  state.counters["widgets"] = s.widgets;
  // Taken from the last frame drawn, so it depends on where the scrolling stopped.
  state.counters["quads"] = static_cast<double>(renderer.lastList().quads.size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
