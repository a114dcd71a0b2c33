#pragma once
// Connects the request channel to the identity layer: provider sign-ins go through
// FirebaseManager, and a sign-out returns to the title screen. Safe to call more than once.

namespace Vantor {

void WireIdentity();

}  // namespace Vantor
