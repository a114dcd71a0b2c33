/*
 * Keeps one non-owning pointer to the asset source; a later registration replaces the earlier one,
 * whose own Unregister then changes nothing.
 */
#include "client/core/bundle_assets.h"

namespace Vantor {
namespace {
BundleAssets*& Slot() {
  static BundleAssets* current = nullptr;
  return current;
}
}  // namespace

BundleAssets* BundleAssets::Current() { return Slot(); }
void BundleAssets::Register(BundleAssets* source) { Slot() = source; }
void BundleAssets::Unregister(BundleAssets* source) {
  if (Slot() == source) Slot() = nullptr;
}

}  // namespace Vantor
