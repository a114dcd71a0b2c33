/*
 * Builds the two card lists of the record page from the story tables. Initialization makes sure
 * both card pools exist, writes the count and opens the ending tab. ShowTab drives the rest: it
 * clears the list it is about to rebuild, reduces the table to one row per scene, pops and fills a
 * card for each and hands the grids to Settle. Rows and counts come through CaseFileServices,
 * where an unset hook counts as an empty table or zero.
 */
#include "client/screens/casefile/ui_case_file_record.h"

#include <algorithm>
#include <string>

#include "client/core/game_manager.h"
#include "client/core/pool_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/casefile_text.h"
#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_record_slots.h"
#include "platform/templates/register.h"

VT_REGISTER_COMPONENT(UICaseFileRecord, "UICaseFileRecord")

using Vantor::CaseFileServices;
using Vantor::Constants;
using Vantor::DataManager;
using Vantor::PoolManager;
namespace Text = Vantor::CaseFileText;

namespace {

void SetShown(engine::Component* c, bool on) {
  if (c != nullptr) c->gameObject().SetActive(on);
}

// Per scene number in order of first appearance: the first collected row of that scene in the
// whole table, else the scene's first row. `collected` tells a row's index apart.
template <class Row, class Index>
std::vector<Row> OneRowPerScene(const std::vector<Row>& rows, Index index) {
  // With rows of scenes 3, 5, 3 and only the last one completed, scene 3 is met first and yields
  // its second row, then scene 5 yields its own: two rows, in the order 3, 5.
  std::vector<Row> out;
  std::vector<int> scenes;
  const DataManager& dm = DataManager::Instance();
  for (const Row& row : rows) {
    if (std::find(scenes.begin(), scenes.end(), row.SCEN_NUMBER) != scenes.end()) continue;
    scenes.push_back(row.SCEN_NUMBER);
    const auto collected = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
      return r.SCEN_NUMBER == row.SCEN_NUMBER && dm.HasCompleteStory(index(r));
    });
    out.push_back(collected != rows.end() ? *collected : row);
  }
  return out;
}

}  // namespace

void UICaseFileRecord::Initialization() {
  VtLayer::Initialization();
  EscapeEvent = true;
  auto& pools = PoolManager::Instance();
  // Both pools must exist before ShowTab below, which pops ending cards at once; the HasType test
  // keeps a reopened page from creating them twice.
  if (!pools.HasType<UICaseFileRecordEndingSlot>())
    pools.Create<UICaseFileRecordEndingSlot>(Constants::kPREFAB_UI_CASE_FILE_ENDING_SLOT, 1);
  if (!pools.HasType<UICaseFileRecordBadEndingSlot>())
    pools.Create<UICaseFileRecordBadEndingSlot>(Constants::kPREFAB_UI_CASE_FILE_BAD_ENDING_SLOT, 1);
  UpdateCount();
  ShowTab(kTAB::Ending);
}

void UICaseFileRecord::DisposeObject() {
  // std::exchange empties the member before the first card is disposed, so the list never points
  // at a card already back in the pool.
  for (auto* card : std::exchange(m_ListOfEnding, {})) card->DisposeObject();
  for (auto* card : std::exchange(m_ListOfBadEnding, {})) card->DisposeObject();
  VtLayer::DisposeObject();
}

void UICaseFileRecord::UpdateCount() {
  if (m_LabelOfCount == nullptr) return;
  const auto& s = CaseFileServices::Get();
  const int collected = s.completeEndingCount ? s.completeEndingCount(0) : 0;
  const int all = s.endingCount ? s.endingCount() : 0;
  m_LabelOfCount->SetText(Text::Bundle(kTEXT_COUNT, {std::to_string(collected), std::to_string(all)}));
}

// m_Tab still names the tab being left when a list is cleared. Going from Ending to BadEnding
// clears the bad-ending list, which is then rebuilt; the ending cards stay in their hidden grid
// until that tab is opened again or the page is disposed. From None neither call runs.
void UICaseFileRecord::ShowTab(kTAB tab) {
  if (tab == m_Tab) return;
  if (m_Tab == kTAB::BadEnding) DisposeEndingUI();
  if (m_Tab == kTAB::Ending) DisposeBadEndingUI();
  m_Tab = tab;
  if (tab == kTAB::Ending) CreateEndingSlot();
  if (tab == kTAB::BadEnding) CreateBadEndingSlot();
}

void UICaseFileRecord::DisposeEndingUI() {
  SetShown(m_SpriteOfEndingBG, false);
  SetShown(m_SpriteOfBadEndingBG, true);
  for (auto* card : std::exchange(m_ListOfEnding, {})) card->DisposeObject();
}

void UICaseFileRecord::DisposeBadEndingUI() {
  SetShown(m_SpriteOfEndingBG, true);
  SetShown(m_SpriteOfBadEndingBG, false);
  for (auto* card : std::exchange(m_ListOfBadEnding, {})) card->DisposeObject();
}

void UICaseFileRecord::CreateEndingSlot() {
  const auto& s = CaseFileServices::Get();
  const auto rows = s.endingRows ? s.endingRows() : std::vector<Vantor::ENDING_SEQ_DATA>{};
  engine::Transform* grid = m_GridOfEnding != nullptr ? &m_GridOfEnding->transform() : CacheTransform();
  for (const auto& row : OneRowPerScene(rows, [](const Vantor::ENDING_SEQ_DATA& r) { return r.INDEX; })) {
    auto* card = PoolManager::Instance().Pop<UICaseFileRecordEndingSlot>(grid);
    // A pool that gives no card ends the list early; the cards made so far stay and Settle still
    // runs.
    if (card == nullptr) break;
    card->UpdateUI(row);
    card->gameObject().SetName(Text::Digits(row.SCEN_NUMBER, 2));
    m_ListOfEnding.push_back(card);
  }
  Settle(m_GridOfEnding, m_GridOfBadEnding);
}

void UICaseFileRecord::CreateBadEndingSlot() {
  const auto& s = CaseFileServices::Get();
  const auto rows = s.badEndingRows ? s.badEndingRows() : std::vector<Vantor::BAD_ENDING_DATA>{};
  engine::Transform* grid = m_GridOfBadEnding != nullptr ? &m_GridOfBadEnding->transform() : CacheTransform();
  for (const auto& row : OneRowPerScene(rows, [](const Vantor::BAD_ENDING_DATA& r) { return r.BAD_INDEX; })) {
    auto* card = PoolManager::Instance().Pop<UICaseFileRecordBadEndingSlot>(grid);
    if (card == nullptr) break;
    card->UpdateUI(row);
    card->gameObject().SetName(Text::Digits(row.SCEN_NUMBER, 2));
    m_ListOfBadEnding.push_back(card);
  }
  Settle(m_GridOfBadEnding, m_GridOfEnding);
}

// Shared last step of both builders, which pass the grids in opposite order. Reposition comes at
// the end, when the grid holds its new cards and is shown.
void UICaseFileRecord::Settle(engine::UIGrid* shown, engine::UIGrid* hidden) {
  if (m_ScrollView != nullptr) m_ScrollView->ResetPosition();
  SetShown(shown, true);
  SetShown(hidden, false);
  if (shown != nullptr) shown->Reposition();
}

void UICaseFileRecord::OnEscapeEvent() {
  auto& gm = Vantor::GameManager::Instance();
  // Neither call needs a member of this page, so nothing of it is read after the first Pop.
  gm.Pop<UICaseFileRecord>();
  gm.Pop<UICaseFile>();
}
