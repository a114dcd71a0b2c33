/*
 * Both list functions work in group positions, not `selectIndex`: the positions Offered returns
 * are what TakenOnTimeOut expects, and it uses them as unchecked subscripts into the group.
 */
#include "client/rules/choice_rules.h"

namespace Vantor::ChoiceRules {

bool FreeToTake(int price, bool owned) { return price == 0 || owned; }

std::vector<std::size_t> Offered(const std::vector<Choice>& group, bool timed, bool hiddenOpen) {
  std::vector<std::size_t> out;
  bool pictures = false;
  for (const Choice& c : group) pictures = pictures || c.image;
  if (!timed && pictures) {
    // The picture panel has two sides: the first choice fills the left, each later one the right.
    if (!group.empty()) out.push_back(0);
    // Three pictures give positions 0 and 2; the `hidden` flags are not looked at on this path.
    if (group.size() > 1) out.push_back(group.size() - 1);
    return out;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (!group[i].hidden || hiddenOpen) out.push_back(i);
  }
  return out;
}

std::vector<std::size_t> TakenOnTimeOut(const std::vector<Choice>& group, const std::vector<std::size_t>& offered,
                                        const std::vector<bool>& owned) {
  std::vector<std::size_t> free;
  for (std::size_t i : offered) {
    // An `owned` shorter than the group counts the positions past its end as not owned.
    if (FreeToTake(group[i].price, i < owned.size() && owned[i])) free.push_back(i);
  }
  if (free.empty() && !offered.empty()) free.push_back(offered.front());
  return free;
}

}  // namespace Vantor::ChoiceRules
