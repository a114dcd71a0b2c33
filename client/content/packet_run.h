#pragma once
// Runs a packet's task so that its queue always moves on: when the task ends by an exception
// before it ran its completion action, the failure is logged and the completion runs anyway.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/task.h"

namespace Vantor {

// `start` receives the completion action to hand to the packet and returns the packet's task.
engine::Task RunPacket(std::string what, const std::function<engine::Task(std::function<void()>)>& start,
                       std::function<void()> completion);

}  // namespace Vantor
