/*
 * Keeps one process-wide pointer that it does not own, so whoever installs an object must
 * uninstall it before destroying it.
 */
#include "client/vn/vn_services.h"

#include "platform/log/log.h"

namespace Vantor {
namespace {
VNServices* g_services = nullptr;
}

VNServices* VNServices::Current() { return g_services; }

void VNServices::Install(VNServices* services) { g_services = services; }

void VNServices::Uninstall(VNServices* services) {
  // After Install(A) and Install(B), a late Uninstall(A) leaves B in place.
  if (g_services == services) g_services = nullptr;
}

VNServices* VNServices::Require(const char* what) {
  if (g_services == nullptr) engine::LogWarning("{}: nothing serves the story screens; nothing done", what);
  return g_services;
}

}  // namespace Vantor
