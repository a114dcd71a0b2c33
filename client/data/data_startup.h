#pragma once
// The data layer's steps of the start-up sequence.

namespace Vantor {

// CONFIG_DATA from the preference store: the three volumes and vibration follow it.
void LoadConfig();
// Every static table, once the client is validated.
void LoadStaticTables();

}  // namespace Vantor
