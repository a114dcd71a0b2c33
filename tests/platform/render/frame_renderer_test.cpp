/*
 * Draws small scenes and pictures in memory and judges the results by their pixels. The fixture
 * points two renderers at one scene: the first carries its picture from draw to draw and repaints
 * only what was damaged, the second is invalidated before each draw and serves as the reference.
 * FrameMatches moves the scene on by a frame, draws with both and compares them byte for byte.
 * Widgets are placed in world units around the middle of a 720 by 1280 frame with y pointing up,
 * while images count rows from the top. The rasteriser and the damage list are also called
 * directly, without a scene.
 */
#include "platform/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/damage.h"
#include "platform/render/raster.h"
#include "platform/ui/atlas.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "platform/ui/tweens.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

class FrameRendererTest : public testing::EngineTest {
 protected:
  // A null parent makes a root object. The position is local, so it equals the world position only
  // below parents that are neither moved, turned nor scaled.
  SceneObject* Node(const char* name, Transform* parent, Vec3 pos) {
    SceneObject* o = scene().CreateObject(name, parent);
    o->transform().localPosition = pos;
    return o;
  }
  // Each block gets an object of its own. Positions name the block's centre: 200 wide at x = 0
  // covers -100 to 100, which the pixel checks below count on.
  UITexture* Block(Transform* parent, Vec3 pos, int w, int h, Color c, int depth = 0) {
    auto* t = Node("Block", parent, pos)->AddComponent<UITexture>();
    t->solid = true;
    t->SetDimensions(w, h);
    t->color = c;
    t->depth = depth;
    return t;
  }
  // World (0, 0) is pixel (360, 640), and y is turned over: (0, -300) reads column 360, row 940.
  // Nothing is checked here, so x must stay within -360 to 359 and y within -639 to 640. The
  // pointer leads into the image and is good only while that image lives.
  static const std::uint8_t* Pixel(const Image& img, Vec2 world) {
    return img.At(static_cast<int>(world.x + 360), static_cast<int>(640 - world.y));
  }

  // One frame drawn by damaged regions and again from scratch; the two must agree to the byte.
  void FrameMatches(const std::string& what) {
    // The scene moves on once, before both draws. A frame run between them would give the two
    // renderers different scenes to picture.
    Frames(1);
    renderer_.Draw(scene());
    // Without this the second renderer would work from damage as well and could repeat the very
    // mistake it is there to show.
    full_.Invalidate();
    full_.Draw(scene());
    // A single rectangle confirms that the reference was redrawn in one piece. A failed assertion
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(full_.damage().size(), 1U);
    const Image& a = renderer_.frame();
    const Image& b = full_.frame();
    // Whole rows are compared first, at four bytes a pixel. The search for the column needs no
    // bound, because it runs only in a row already known to differ.
    for (int y = 0; y < a.height(); ++y) {
      if (std::memcmp(a.At(0, y), b.At(0, y), static_cast<std::size_t>(a.width()) * 4) != 0) {
        int x = 0;
        while (std::memcmp(a.At(x, y), b.At(x, y), 4) == 0) ++x;
        FAIL() << what << ": pixel (" << x << ", " << y << ") differs from a full redraw";
      }
    }
  }
  // Describes the latest draw of renderer_, so it belongs after FrameMatches. Rectangles that
  // overlap would be counted twice, which can only make the sum too large.
  [[nodiscard]] long long DamagedArea() const {
    long long area = 0;
    for (const PixelRect& r : renderer_.damage()) area += r.area();
    return area;
  }

  // Keeps its picture for the whole test, so a region missed in one frame stays behind as stale
  // pixels and shows in the comparison.
  FrameRenderer renderer_;
  FrameRenderer full_;
};

TEST_F(FrameRendererTest, DrawsInOrderWithAlphaAndClipping) {
  // Replaces the default background, whose red byte SavesPng finds to be 0x16, so that uncovered
  // pixels can be expected as pure black.
  renderer_.background = Color::Black();
  SceneObject* root = Node("Root", nullptr, {});
  root->AddComponent<UIPanel>();
  Block(&root->transform(), {0, 0, 0}, 200, 200, {1, 0, 0, 1}, 0);
  Block(&root->transform(), {50, 0, 0}, 100, 100, {0, 0, 1, 0.5F}, 1);  // half over the red
  SceneObject* clip = Node("Clip", nullptr, {0, -300, 0});
  auto* panel = clip->AddComponent<UIPanel>();
  panel->clipping = UIPanel::Clipping::kClip;
  // The clip spans world y -350 to -250, while the green block reaches from -450 to -150. A point
  // at -370 is therefore inside the block but outside the clip.
  panel->clipSize = {100, 100};
  Block(&clip->transform(), {0, 0, 0}, 300, 300, {0, 1, 0, 1});

  renderer_.Draw(scene());
  auto img = renderer_.Capture();
  ASSERT_TRUE(img);
  const auto rgb = [&](Vec2 p) {
    const auto* px = Pixel(*img, p);
    return std::array<int, 3>{px[0], px[1], px[2]};
  };
  // Blue starts at x = 0, so -80 shows red alone, while 80 lies in both blocks.
  EXPECT_EQ(rgb({-80, 0}), (std::array<int, 3>{255, 0, 0}));
  const auto mixed = rgb({80, 0});  // blue at half alpha over red
  // Half of 255 is 127.5; the margin of 2 leaves room for rounding.
  EXPECT_NEAR(mixed[0], 128, 2);
  EXPECT_NEAR(mixed[2], 128, 2);
  EXPECT_EQ(rgb({0, -300}), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(rgb({0, -370}), (std::array<int, 3>{0, 0, 0}));  // the green block is cut at the clip edge
  EXPECT_EQ(rgb({300, 500}), (std::array<int, 3>{0, 0, 0}));
}

// The 2 by 1 picture is stretched over the 4 by 4 frame, so each of its pixels fills two columns.
// One frame serves several draws because each opaque quad covers it completely and leaves nothing
// of the draw before.
TEST(Raster, MirrorsAndTurnsPictures) {
  Image frame(4, 4);
  Image pic(2, 1);
  pic.FillRect(0, 0, 1, 1, {1, 0, 0, 1});  // red | blue
  pic.FillRect(1, 0, 1, 1, {0, 0, 1, 1});
  const auto at = [&](int x, int y) {
    return std::array<int, 3>{frame.At(x, y)[0], frame.At(x, y)[1], frame.At(x, y)[2]};
  };
  constexpr std::array<int, 3> kRed{255, 0, 0};
  constexpr std::array<int, 3> kBlue{0, 0, 255};
  DrawQuad q;
  q.source = {0, 0, 2, 1};
  q.dest = {0, 0, 4, 4};
  RasteriseQuad(frame, pic, q, nullptr);
  EXPECT_EQ(at(0, 0), kRed);
  EXPECT_EQ(at(3, 3), kBlue);
  q.flipX = true;
  RasteriseQuad(frame, pic, q, nullptr);
  EXPECT_EQ(at(0, 0), kBlue);
  // The mirror is taken off before the turn, so the next draw tests the angle alone.
  q.flipX = false;
  q.angle = 90;  // clockwise on the frame: the left half goes to the top
  RasteriseQuad(frame, pic, q, nullptr);
  EXPECT_EQ(at(1, 0), kRed);
  EXPECT_EQ(at(1, 3), kBlue);
  const Rect clip{0, 0, 4, 2};
  // A new image is needed here: the other one is already painted all over, and paint below the
  // clip could not be told from what was there. The clip keeps rows 0 and 1.
  Image cut(4, 4);
  q.angle = 0;
  RasteriseQuad(cut, pic, q, &clip);
  EXPECT_EQ(cut.At(0, 1)[0], 255);
  EXPECT_EQ(cut.At(0, 2)[0], 0);  // below the clip: untouched
}

// Decoded pictures that are opaque, or one colour throughout, take short cuts when drawn; they must
// paint what the general path paints.
TEST_F(FrameRendererTest, PlainAndOpaquePicturesDrawAsAnyPictureDoes) {
  // Sends a picture through a PNG file so that it comes back from the decoder. It uses EXPECT and
  // returns null on failure, since ASSERT cannot be used in a function that returns a value. The
  // comparison inside is fixed to 16 by 8 pixels, so each picture passed in must have that size.
  const auto roundTrip = [&](const Image& img, const char* name) {
    const auto file = tempDir() / name;
    std::string error;
    EXPECT_TRUE(img.SavePng(file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<const Image> decoded = Image::Decode(png.data(), png.size(), error);
    EXPECT_TRUE(decoded) << error;
    if (!decoded) return decoded;
    // Lossless: the pixels that were saved.
    EXPECT_EQ(std::memcmp(decoded->pixels(), img.pixels(), 16 * 8 * 4), 0) << name;
    return decoded;
  };
  // Red follows x and green follows y, so no two pixels share a colour and a pixel fetched from
  // the wrong place shows.
  Image gradient(16, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) gradient.FillRect(x, y, 1, 1, Color::FromRgba8(x * 16, y * 32, 200));
  }
  Image plain(16, 8);
  plain.Fill(Color::FromRgba8(30, 90, 160));
  // One colour throughout but at half alpha: it separates the short cut for uniform pictures from
  // the one for opaque ones.
  Image seeThrough(16, 8);
  seeThrough.Fill(Color::FromRgba8(200, 40, 40, 128));
  const auto opaque = roundTrip(gradient, "gradient.png");
  const auto uniform = roundTrip(plain, "plain.png");
  const auto faint = roundTrip(seeThrough, "faint.png");
  ASSERT_TRUE(opaque && uniform && faint);
  EXPECT_TRUE(opaque->opaque());
  EXPECT_FALSE(opaque->uniform());
  EXPECT_TRUE(uniform->uniform() && uniform->opaque());
  EXPECT_TRUE(faint->uniform());
  EXPECT_FALSE(faint->opaque());

  struct Case {
    const char* what;
    Rect dest;
    Color tint;
    bool flip;
    bool clipped;
  };
  // Every destination fits the 32 by 16 target and leaves some ground around it, so the edges are
  // tested as well. The tint has an alpha of 0.6, which makes even an opaque picture blend; a
  // plain copy chosen by the picture's opacity alone would fail there.
  const std::vector<Case> cases = {
      {"one for one", {3, 2, 16, 8}, {1, 1, 1, 1}, false, false},
      {"between pixels", {3.4F, 2.6F, 16, 8}, {1, 1, 1, 1}, false, false},
      {"scaled", {1, 1, 27, 13}, {1, 1, 1, 1}, false, false},
      {"mirrored", {3, 2, 16, 8}, {1, 1, 1, 1}, true, false},
      {"tinted", {3, 2, 16, 8}, {0.5F, 1, 0.8F, 0.6F}, false, false},
      {"clipped", {3, 2, 16, 8}, {1, 1, 1, 1}, false, true},
  };
  // Keeps columns 6 to 12 and rows 3 to 6, which cuts the 16 by 8 quad at (3, 2) on all four
  // sides.
  const Rect clip{6, 3, 7, 4};
  for (const auto& picture : {opaque, uniform, faint}) {
    // The decoded pictures are held as const, so reading their pixels leaves the survey in place.
    // This copy is not const, which is what makes the next call a writable touch.
    Image general = *picture;
    (void)general.pixels();  // a writable touch forgets what the survey found
    // If the copy still counted as opaque, both draws could take the same short cut and agreeing
    // would prove nothing.
    ASSERT_FALSE(general.opaque());
    for (const Case& c : cases) {
      DrawQuad q;
      q.source = {0, 0, 16, 8};
      q.dest = c.dest;
      q.tint = c.tint;
      q.flipX = c.flip;
      Image fast(32, 16);
      Image slow(32, 16);
      // Both targets start from the same coloured ground, so blended pixels depend on it and
      // untouched ones can be recognised.
      fast.Fill(Color::FromRgba8(10, 200, 10));
      slow.Fill(Color::FromRgba8(10, 200, 10));
      RasteriseQuad(fast, *picture, q, c.clipped ? &clip : nullptr);
      RasteriseQuad(slow, general, q, c.clipped ? &clip : nullptr);
      // The whole target is compared, not just the quad, so paint spilled past the destination or
      // the clip is caught too.
      EXPECT_EQ(std::memcmp(fast.pixels(), slow.pixels(), 32 * 16 * 4), 0) << c.what;
    }
  }
}

// A fixed screen: a sliced panel, a label with colour and style tags, a clipped list and a bar.
void BuildReferenceScreen(Scene& scene) {
  // A light square of 24 inside a dark ring 4 pixels wide: 4 + 24 + 4 = 32.
  auto pic = std::make_shared<Image>(32, 32);
  pic->Fill(Color::FromRgba8(0x2C, 0x2F, 0x50));
  pic->FillRect(4, 4, 24, 24, Color::FromRgba8(0xE8, 0xE0, 0xC8));
  auto atlas = std::make_shared<UIAtlas>("Test", pic);
  // The slices are 6 pixels wide, more than the ring's 4, so the dark ring stays within the
  // corners and edges and the stretched middle is purely light.
  atlas->AddSprite({"Frame", 0, 0, 32, 32, 6, 6, 6, 6});

  SceneObject* root = scene.CreateObject("Screen");
  root->AddComponent<UIPanel>()->depth = 1;
  auto* frame = scene.CreateObject("Frame", &root->transform())->AddComponent<UISprite>();
  frame->SetAtlas(atlas);
  frame->SetSpriteName("Frame");
  frame->type = UIBasicSprite::Type::kSliced;
  frame->SetDimensions(600, 400);
  SceneObject* title = scene.CreateObject("Title", &root->transform());
  title->transform().localPosition = {0, 120, 0};
  auto* label = title->AddComponent<UILabel>();
  label->depth = 1;
  label->SetDimensions(520, 100);
  label->fontSize = 32;
  label->color = Color::FromRgba8(0x2C, 0x2F, 0x50);
  label->SetText("[b]Case file[/b] [A03030]no. 7[-]\\n[i]The lighthouse keeper[/i]");
  SceneObject* bar = scene.CreateObject("Bar", &root->transform());
  bar->transform().localPosition = {-250, -120, 0};
  auto* fill = bar->AddComponent<UITexture>();
  fill->solid = true;
  // With the pivot on the left, x = -250 is the bar's left edge and its 500 units end at 250,
  // inside the panel's -300 to 300.
  fill->pivot = UIWidget::Pivot::kLeft;
  fill->type = UIBasicSprite::Type::kFilled;
  fill->fillAmount = 0.6F;
  fill->SetDimensions(500, 24);
  fill->color = Color::FromRgba8(0x4C, 0x8C, 0x5A);
  fill->depth = 1;
}

TEST_F(FrameRendererTest, MatchesTheStoredScreenshot) {
  BuildReferenceScreen(scene());
  renderer_.Draw(scene());
  auto got = renderer_.Capture();
  ASSERT_TRUE(got);
  const std::string expected_path = std::string(VT_RENDER_TEST_DATA) + "/reference_screen.png";
  // The variable counts as set whatever its value. Such a run writes the file and then compares
  // the frame with it, so it records a reference and does not test against an earlier one.
  if (std::getenv("VT_UPDATE_SCREENSHOTS") != nullptr) {
    std::string error;
    ASSERT_TRUE(got->SavePng(expected_path, error)) << error;
  }
  std::string error;
  auto want = Image::Load(expected_path, error);
  ASSERT_TRUE(want) << error << " (VT_UPDATE_SCREENSHOTS=1 writes it)";
  // The loops below index both images by the size of the new one, so a difference in size has to
  // end the test here.
  ASSERT_EQ(want->width(), got->width());
  ASSERT_EQ(want->height(), got->height());
  // Small differences of anti-aliasing are tolerated; a moved or missing widget is not.
  long long total = 0;
  int off = 0;
  for (int y = 0; y < got->height(); ++y) {
    for (int x = 0; x < got->width(); ++x) {
      int worst = 0;
      // A pixel counts by its worst colour channel, and alpha is left out. Differences of 3, 30
      // and 5 add 30 to the total and one to the pixels that are clearly off.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got->At(x, y)[c] - want->At(x, y)[c]));
      total += worst;
      if (worst > 24) ++off;
    }
  }
  // The two limits catch different faults. A shift of 1 over the whole frame gives a mean of 1 and
  // fails, though no pixel passes 24; a small widget gone missing hardly moves the mean but shows
  // in the count, which must stay below 921 of 921600 pixels.
  const double mean = static_cast<double>(total) / (got->width() * got->height());
  EXPECT_LT(mean, 0.5);
  EXPECT_LT(off, got->width() * got->height() / 1000) << "pixels that differ clearly";
  // The frame is not blank: the title's dark text shows on the light panel.
  int dark = 0;
  // Row 500 is world y = 140, within the title, and the columns keep clear of the panel's dark
  // ring. The panel's red byte is 0xE8 and the text's 0x2C, so 0x80 divides them. This check does
  // not rest on the stored picture.
  for (int x = 120; x < 600; ++x) {
    if (got->At(x, 640 - 140)[0] < 0x80) ++dark;
  }
  EXPECT_GT(dark, 5);
}

TEST_F(FrameRendererTest, SavesPng) {
  Block(nullptr, {}, 10, 10, Color::White());
  renderer_.Draw(scene());
  // The test does not make the "shots" folder itself, so saving has to create it.
  const auto file = tempDir() / "shots" / "frame.png";
  std::string error;
  ASSERT_TRUE(renderer_.SavePng(file, error)) << error;
  auto back = Image::Load(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width(), 720);
  EXPECT_EQ(back->height(), 1280);
  // The block covers the middle of the frame; (100, 100) lies far outside it and shows the default
  // background.
  EXPECT_EQ(back->At(360, 640)[0], 255);
  EXPECT_EQ(back->At(100, 100)[0], 0x16);
}

// The steps build on one another: the text, the block's place and the scroll position left by one
// are the scene of the next, so their order matters.
TEST_F(FrameRendererTest, DamagedRedrawsMatchFullRedrawsThroughTypingTweensPopupsAndScrolling) {
  auto pic = std::make_shared<Image>(32, 32);
  pic->Fill(Color::FromRgba8(0x2C, 0x2F, 0x50));
  pic->FillRect(4, 4, 24, 24, Color::FromRgba8(0xE8, 0xE0, 0x80));
  auto atlas = std::make_shared<UIAtlas>("Test", pic);
  atlas->AddSprite({"Frame", 0, 0, 32, 32, 6, 6, 6, 6});

  SceneObject* root = Node("Screen", nullptr, {});
  root->AddComponent<UIPanel>()->depth = 1;
  Block(&root->transform(), {0, 0, 0}, 720, 1280, Color::FromRgba8(0x30, 0x40, 0x60));
  auto* frame = Node("Frame", &root->transform(), {0, 300, 0})->AddComponent<UISprite>();
  frame->SetAtlas(atlas);
  frame->SetSpriteName("Frame");
  frame->type = UIBasicSprite::Type::kSliced;
  frame->SetDimensions(620, 300);
  frame->depth = 1;
  // A turned badge over the frame's corner, so rotated quads are redrawn in part too.
  SceneObject* badge = Node("Badge", &root->transform(), {280, 430, 0});
  badge->transform().localEulerAngles = {0, 0, 25};
  // Its alpha of 0xC0 lets the ground through. Painting it again over its old self, without
  // restoring what lies beneath, would darken it and fail the comparison.
  Block(&badge->transform(), {}, 90, 40, Color::FromRgba8(0xC0, 0x40, 0x40, 0xC0), 3);
  auto* line = Node("Line", &root->transform(), {0, 300, 0})->AddComponent<UILabel>();
  line->depth = 2;
  line->SetDimensions(560, 240);
  line->fontSize = 30;
  line->color = Color::FromRgba8(0x20, 0x20, 0x30);
  line->overflow = UILabel::Overflow::kClampContent;

  UITexture* mover = Block(&root->transform(), {-200, -100, 0}, 120, 120, {0.9F, 0.5F, 0.2F, 1}, 4);

  SceneObject* list = Node("List", &root->transform(), {0, -350, 0});
  auto* clip = list->AddComponent<UIPanel>();
  clip->depth = 2;
  clip->clipping = UIPanel::Clipping::kClip;
  clip->clipSize = {600, 300};
  auto* scroll = list->AddComponent<UIScrollView>();
  for (int i = 0; i < 8; ++i) {
    // Rows are 80 high at steps of 90, and the clip shows -150 to 150 of the list. As laid out,
    // the first three rows fit, the fourth is cut (-210 to -130) and the other four are hidden.
    const float y = 100.0F - 90.0F * static_cast<float>(i);
    auto* row = Node("Row", &list->transform(), {0, y, 0})->AddComponent<UISprite>();
    row->SetAtlas(atlas);
    row->SetSpriteName("Frame");
    row->type = UIBasicSprite::Type::kSliced;
    row->SetDimensions(560, 80);
    auto* text = Node("Text", &row->transform(), {0, 0, 0})->AddComponent<UILabel>();
    text->depth = 1;
    text->SetDimensions(500, 60);
    text->fontSize = 24;
    text->color = Color::FromRgba8(0x20, 0x20, 0x30);
    text->SetText("[b]Row[/b] " + std::to_string(i + 1));
  }

  SceneObject* popup = Node("Popup", nullptr, {});
  popup->AddComponent<UIPanel>()->depth = 10;
  // Half-transparent over the full screen, so opening and closing the popup changes what shows
  // almost everywhere.
  Block(&popup->transform(), {}, 720, 1280, {0, 0, 0, 0.5F});
  Block(&popup->transform(), {0, 40, 0}, 400, 240, Color::FromRgba8(0xF0, 0xE8, 0xD8), 1);
  popup->SetActive(false);

  scroll->ResetPosition();
  FrameMatches("the first frame");
  // Needs the frame before it: only a renderer that already holds a picture can find that nothing
  // has changed.
  FrameMatches("a still frame");
  EXPECT_TRUE(renderer_.damage().empty()) << "a frame that changes nothing draws nothing";

  const std::string text = "The keeper [A03030]never[-] left the light, yet the lamp went out at nine.";
  // Steps of 7 also cut through the markup: 15 characters end in "[A03", inside the colour tag.
  // The last step takes 71 of the 74 characters, so the full text set further down is still a
  // change.
  for (std::size_t n = 1; n <= text.size(); n += 7) {
    line->SetText(text.substr(0, n));
    FrameMatches("typing " + std::to_string(n));
    // The limit is 230400 pixels; the label's box of 560 by 240 takes 134400.
    EXPECT_LT(DamagedArea(), 720LL * 1280 / 4) << "typing redraws the line, not the screen";
  }

  // Place and alpha change together. Both the area the block left and the one it reached need
  // repainting, or it would leave a trail.
  TweenPosition::Begin(mover->gameObject(), 0.25F, {150, -60, 0});
  TweenAlpha::Begin(mover->gameObject(), 0.25F, 0.3F);
  for (int i = 0; i < 18; ++i) FrameMatches("tween frame " + std::to_string(i));

  popup->SetActive(true);
  FrameMatches("the popup opens");
  // The new text shows through the dimming layer, so the popup's own layers have to be painted
  // again over the changed part.
  line->SetText(text);
  FrameMatches("a line changes under the popup");
  popup->SetActive(false);
  FrameMatches("the popup closes");

  for (int i = 0; i < 12; ++i) {
    // Half units put the rows between pixels on every other step, while the clip edge stays where
    // it is.
    scroll->MoveRelative({0, 13.5F});
    FrameMatches("scroll frame " + std::to_string(i));
  }
  // After many partial redraws the scene must come to rest; a tween or scroll still moving would
  // leave damage here.
  FrameMatches("still again");
  EXPECT_TRUE(renderer_.damage().empty());
}

TEST(Damage, JoinsNearbyRectanglesAndKeepsFarOnesApart) {
  std::vector<PixelRect> rects;
  AddDamage(rects, {0, 0, 10, 10});
  // Rectangles are given by their edges, not by a size. Joined, these cover 200 pixels against 100
  // + 80 apart, so a little waste is accepted for a shorter list.
  AddDamage(rects, {12, 0, 20, 10});  // close: one rectangle costs less than two
  ASSERT_EQ(rects.size(), 1U);
  EXPECT_EQ(rects[0], (PixelRect{0, 0, 20, 10}));
  // Joining this one would cover 520 by 920 pixels for the sake of 400.
  AddDamage(rects, {500, 900, 520, 920});
  EXPECT_EQ(rects.size(), 2U);
  // An empty rectangle adds nothing; it must not become an entry of its own.
  AddDamage(rects, {});
  EXPECT_EQ(rects.size(), 2U);
  // The remainders scatter forty small squares over the frame: i = 4 gives (100, 388). However
  // many are added, the list must stay within 24.
  for (int i = 0; i < 40; ++i)
    AddDamage(rects, {i * 200 % 700, i * 97 % 1200, i * 200 % 700 + 5, i * 97 % 1200 + 5});
  EXPECT_LE(rects.size(), 24U);
}

}  // namespace
}  // namespace engine
