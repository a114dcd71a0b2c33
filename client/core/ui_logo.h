#pragma once
// UILogo: the maker's logo at launch. Its animation plays once and its end event pops the logo;
// start-up's dispose callback then queues the next step.

#include "client/core/vt_object.h"

class UILogo : public Vantor::VtLayer {
 public:
  template <class T>
  static void Describe(engine::ComponentType<T>& t) {
    t.template Inherit<Vantor::VtLayer>();
    t.Handler("END_ANIMATION", &UILogo::EndAnimation);
  }

  void EndAnimation();
};
