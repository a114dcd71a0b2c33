#pragma once
// The full class name of a type ("Vantor::GameManager"): the registry's key and the name of a
// singleton's scene object.

#include <string>
#include <typeinfo>

namespace Vantor {

std::string FullTypeName(const std::type_info& type);

template <class T>
const std::string& ClassName() {
  static const std::string name = FullTypeName(typeid(T));
  return name;
}

}  // namespace Vantor
