#pragma once
// Scoped enumerations numbered from 0 that know their members' names, so a value can travel as
// (type, name) and be converted back by name on the other side. They share the member tables of
// platform/json/enum.h, whose VT_VALUED_* forms take members with given numbers.
//
//   VT_ENUM(kTAG, UIRoot, MainCamera)                      // at namespace scope
//   class UITitle : public VtLayer {
//    public:
//     VT_MEMBER_ENUM(kNOTIFY, Refresh, CheckValidClient)    // inside a class
//   };

#include "platform/json/enum.h"

#define VT_ENUM(Name, ...) VT_VALUED_ENUM(Name, int, __VA_ARGS__)
#define VT_MEMBER_ENUM(Name, ...) VT_VALUED_MEMBER_ENUM(Name, int, __VA_ARGS__)

namespace Vantor {

using engine::EnumFromName;
using engine::EnumName;
using engine::EnumTypeName;
using engine::NamedEnum;

}  // namespace Vantor
