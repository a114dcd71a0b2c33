/*
 * Fills a label once from the text tables when the component awakes, then destroys the component
 * whether or not a label was set.
 */
#include "client/core/text_initializer.h"

#include "client/core/text_manager.h"
#include "platform/scene/scene.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(Vantor::TextInitializer, "TextInitializer")

namespace Vantor {

void TextInitializer::Awake() {
  if (engine::UILabel* label = m_Label.get()) {
    auto& texts = TextManager::Instance();
    label->SetText(m_bLocalText ? texts.GetLocalText({m_nTextCode}) : texts.GetBundleText(m_nTextCode));
  }
  engine::Destroy(this);
}

}  // namespace Vantor
