#pragma once
// How the UI world maps onto the 720 x 1280 design frame: frame pixels run from the top-left corner
// downwards, the world's y runs upwards, and the camera's position is the frame's centre.

#include "platform/scene/math.h"

namespace engine {

struct UIView {
  static constexpr float kDesignWidth = 720;
  static constexpr float kDesignHeight = 1280;

  Vec2 center;              // world point at the middle of the frame
  float unitsPerPixel = 1;  // the camera's orthographic size; 2 shows twice as much
  float frameWidth = kDesignWidth;
  float frameHeight = kDesignHeight;

  [[nodiscard]] Vec2 ToFrame(Vec3 world) const {
    return {(world.x - center.x) / unitsPerPixel + frameWidth / 2,
            frameHeight / 2 - (world.y - center.y) / unitsPerPixel};
  }
  [[nodiscard]] Vec2 FromFrame(Vec2 frame) const {
    return {(frame.x - frameWidth / 2) * unitsPerPixel + center.x,
            (frameHeight / 2 - frame.y) * unitsPerPixel + center.y};
  }
  [[nodiscard]] float pixelsPerUnit() const { return 1.0F / unitsPerPixel; }
};

}  // namespace engine
