/*
 * Gathers the fixed numbers and strings that other code refers to by name, plus one helper that
 * builds a preference key. The numbers belong to separate spaces: error codes, item codes, shop
 * rows, text numbers and VALUE keys are each looked up in their own place, so equal or
 * neighbouring numbers in two groups are unrelated. A few, such as kMAX_HEART, are values to use
 * directly. The strings are preference keys and resource paths, which have to match what is stored
 * under them.
 */
#pragma once
// App-wide constants that more than one screen or manager uses. Fixed at build time.

#include <string>
#include <string_view>

namespace Vantor {

// Has only static members, so no instance is needed. Static constexpr data members are implicitly
// inline since C++17, which lets many source files include this header without a separate
// definition of each constant. A changed value reaches a user of the header only when that user is
// compiled again.
class Constants {
 public:
  // The client version code and the backend's error codes.
  static constexpr int kVERSION_CODE = 23;
  static constexpr int kERROR_NONE = 0;
  // Shares the number 1000 with kITEM_KEY, as kERROR_ABUSE shares 1001 with kITEM_HEART. The
  // meaning depends on where the number came from, so an error code must not be compared with an
  // item code.
  static constexpr int kERROR_DUPLICATE_ACCESS = 1000;
  static constexpr int kERROR_ABUSE = 1001;

  // Item codes: the INDEX of ITEM_DATA rows.
  static constexpr int kITEM_KEY = 1000;
  static constexpr int kITEM_HEART = 1001;
  static constexpr int kITEM_CLOVER = 2000;
  // An item code although it lies close to the shop rows: 3103 is looked up in ITEM_DATA, while
  // 3208 and 3301 below are looked up in SHOP_DATA.
  static constexpr int kITEM_REMOVE_AD = 3103;
  static constexpr int kCOSTUME_SEHUI2 = 6000;
  // Falls between the VALUE keys 30003 and 30006 used further down, but it is an item code and
  // does not continue that series.
  static constexpr int kITEM_CLOTHES_ICON = 30005;

  // Shop rows and store products (SHOP_DATA.INDEX).
  static constexpr int kSHOP_TWITTER = 3208;
  static constexpr int kSHOP_FACEBOOK = 3209;
  static constexpr int kSHOP_SPECIAL_PACKAGE = 3301;
  // The same row as kSHOP_SPECIAL_PACKAGE, 3301, under a second name. If the row is renumbered,
  // both constants have to change together.
  static constexpr int kRECOMMAND_PACKAGE_PID = 3301;
  static constexpr int kRECOMMAND_CLOVER_PID = 3305;
  static constexpr int kALL_IN_ONE_PACKAGE_PID = 3306;
  // This and the next constant bound a range from 4 to 9. They are not row codes like 3301, so
  // they must not be compared with SHOP_DATA.INDEX.
  static constexpr int kSHOP_SPECIAL_PACKAGE_BEGIN_MAIN_INDEX = 4;
  static constexpr int kSHOP_SPECIAL_PACKAGE_END_MAIN_INDEX = 9;

  // Text numbers of the generic popup's button captions.
  static constexpr int kTEXT_CONFIRM = 40001;
  static constexpr int kTEXT_CANCEL = 40002;

  // Limits and indexes.
  static constexpr int kMAX_HEART = 3;
  static constexpr int kFIRST_SELECT_INDEX = 101;
  static constexpr int kINTIMACY_UI_POINT_COUNT = 5;

  // Keys of VALUE table rows; the tuning value itself is read with DataManager.GetValue.
  static constexpr int kIVALUE_INPUT_NICKNAME_MAX = 100;
  // This number is where the setting is found, not the setting: code that used 8000 directly as a
  // count or rate would be wrong. It goes to DataManager.GetValue, and the result is what gets
  // used.
  static constexpr int kIVALUE_SHOW_REVIEW_POPUP = 8000;
  static constexpr int kIVALUE_SHOW_REVIEW_RATE = 8001;
  static constexpr int kIVALUE_CONNECT_ACCOUNT_REWARD = 8101;
  static constexpr int kIVALUE_MIN_BAD_ENDING_COUNT_FOR_HIDDEN = 30006;
  static constexpr int kIVALUE_MIN_USED_CLOVER_FOR_HIDDEN = 30007;
  static constexpr int kIVALUE_TUTORIAL_IMAGE_SELECT_REWARD = 51000;
  // The two advertising groups have the same layout, begin, end and show rate, with the second
  // group's keys 100 higher: 51103 is the rate of group 1 and 51203 that of group 2. Begin, end
  // and rate have to be read from the same group.
  static constexpr int kIVALUE_IS_AD_BEGIN_1 = 51101;
  static constexpr int kIVALUE_IS_AD_END_1 = 51102;
  static constexpr int kIVALUE_IS_AD_SHOW_RATE_1 = 51103;
  static constexpr int kIVALUE_IS_AD_BEGIN_2 = 51201;
  static constexpr int kIVALUE_IS_AD_END_2 = 51202;
  static constexpr int kIVALUE_IS_AD_SHOW_RATE_2 = 51203;
  // The list is grouped by subject and not sorted by number: 51011 follows 51203 here. Search the
  // whole list before giving a new key a number, since the compiler accepts duplicates.
  static constexpr int kIVALUE_INVESTIGATION_DELAY = 51011;
  static constexpr int kIVALUE_INVESTIGATION_MAX = 51012;
  static constexpr int kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING = 51301;
  // The price comes from the VALUE table, whereas kMAX_HEART is compiled in. A new price therefore
  // needs a changed table row, and a new maximum needs a new build.
  static constexpr int kIVALUE_HEART_PRICE = 51302;
  static constexpr int kIVALUE_REDUCTION_HEART_CHARGING_TIME = 51303;
  static constexpr int kIVALUE_HEAR_CHARGING_AD_DELAY = 51304;
  static constexpr int kIVALUE_NEED_HEART_CHARGING_TIME = 51305;
  static constexpr int kIVALUE_SD_RV_AD_DELAY = 52001;
  static constexpr int kIVALUE_SD_RV_AD_REWARD = 52002;
  // Starts a run of four keys, 30000 to 30003. The keys 30006 and 30007 above are also VALUE rows
  // but belong to the hidden-ending conditions.
  static constexpr int kIVALUE_TYPICAL_CHARACTER_BUY_PRICE = 30000;
  static constexpr int kIVALUE_TYPICAL_CHARACTER_ADD_APPEAL = 30001;
  static constexpr int kIVALUE_TYPICAL_CHARACTER_CHANGE_PRICE = 30002;
  static constexpr int kIVALUE_TYPICAL_CHARACTER_LIMIT_BUY_PRICE = 30003;
  static constexpr int kIVALUE_MAIL_EXPIRE_DAYS = 610000;
  // A limit by name, yet 610001 is only its key; the number of mails allowed is the value in that
  // row.
  static constexpr int kIVALUE_MAIL_MAX_COUNT = 610001;
  static constexpr int kIVALUE_EXCHANGE_NICK_PRICE = 621000;
  static constexpr int kIVALUE_SHARE_NORMAL_ENDING = 623100;

  // Keys in the preference store.
  static constexpr std::string_view kPREF_KEY_SKIP = "Skip";
  // One fixed key, unlike the per-evidence pattern below. Both begin with "NewEvidence", so
  // matching keys by that prefix would pick up this one too.
  static constexpr std::string_view kPREF_KEY_NEW_EVIDENCE_LOBBY = "NewEvidenceLobby";
  // A pattern and not a usable key: {0} takes the uuid and {1} the evidence index, so go through
  // NewEvidenceKey. It is parsed at run time, which means a malformed placeholder fails when a key
  // is built and not when the code is compiled. Changing the text leaves marks saved under the old
  // keys unread.
  static constexpr std::string_view kPREF_KEY_NEW_EVIDENCE = "NewEvidence{0}{1}";

  // Resource paths of the screen templates.
  static constexpr std::string_view kPREFAB_UI_AD_OFFERWALL = "Prefabs/UI/Ads/UIOfferwall";
  // Paths use forward slashes and carry no file extension. Moving or renaming a template means
  // changing its path here, and the compiler cannot notice a mismatch.
  static constexpr std::string_view kPREFAB_UI_AD_RANDOM_REWARD = "Prefabs/UI/Ads/UIRandomRewardAd";
  static constexpr std::string_view kPREFAB_UI_NETWORK_PROGRESS = "Prefabs/UI/Common/UINetworkProgress";
  static constexpr std::string_view kPREFAB_UI_ASSET_DIRECTION = "Prefabs/UI/Common/UIAssetDirection";
  static constexpr std::string_view kPREFAB_UI_TUTORIAL_INPUT = "Prefabs/UI/Common/UITutorialInput";
  static constexpr std::string_view kPREFAB_UI_AGE_POPUP = "Prefabs/UI/Common/UIAgePopup";
  static constexpr std::string_view kPREFAB_UI_AGE_SLOT = "Prefabs/UI/Common/UIAgeSlot";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE = "Prefabs/UI/CaseFile/UICaseFile";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_FILM = "Prefabs/UI/CaseFile/UICaseFileFilm";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_FILM_SLOT = "Prefabs/UI/CaseFile/UICaseFileFilmSlot";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_ILLUST = "Prefabs/UI/CaseFile/UICaseFileIllust";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_PROFILE = "Prefabs/UI/CaseFile/UICaseFileProfile";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_PROFILE_COMMENT =
      "Prefabs/UI/CaseFile/UICaseFileProfileComment";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_PHOTO = "Prefabs/UI/CaseFile/UICaseFilePhoto";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_RECORD = "Prefabs/UI/CaseFile/UICaseFileRecord";
  // The constant's name leaves out "Record", which the template's name contains; the same holds
  // for the two bad-ending paths below. Search by path when looking for the user of a template.
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_ENDING_SLOT =
      "Prefabs/UI/CaseFile/UICaseFileRecordEndingSlot";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_BAD_ENDING_SLOT =
      "Prefabs/UI/CaseFile/UICaseFileRecordBadEndingSlot";
  static constexpr std::string_view kPREFAB_UI_CASE_FILE_BAD_ENDING_POPUP =
      "Prefabs/UI/CaseFile/UICaseFileRecordBadEndingPopup";
  static constexpr std::string_view kPREFAB_UI_CAUTION = "Prefabs/UI/Caution/UICaution";
  static constexpr std::string_view kPREFAB_UI_CREDIT = "Prefabs/UI/Credit/UICredit";
  static constexpr std::string_view kPREFAB_UI_FIRST_COLLECT_ENDING =
      "Prefabs/UI/Credit/UIFirstCollectEnding";
  static constexpr std::string_view kPREFAB_UI_CUT_SCENE = "Prefabs/UI/CutScene/UICutScene";
  static constexpr std::string_view kPREFAB_UI_EPISODE = "Prefabs/UI/Episode/UIEpisode";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SCRIPT = "Prefabs/UI/Episode/UIEpisodeScript";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SCRIPT_SLOT = "Prefabs/UI/Episode/UIEpisodeScriptSlot";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SELECT = "Prefabs/UI/Episode/UIEpisodeSelect";
  static constexpr std::string_view kPREFAB_UI_EPISODE_SLOT = "Prefabs/UI/Episode/UIEpisodeSlot";
  static constexpr std::string_view kPREFAB_UI_EVIDENCE = "Prefabs/UI/Evidence/UIEvidence";
  static constexpr std::string_view kPREFAB_UI_EVIDENCE_POPUP = "Prefabs/UI/Evidence/UIEvidencePopup";
  static constexpr std::string_view kPREFAB_UI_EVIDENCE_SLOT = "Prefabs/UI/Evidence/UIEvidenceSlot";
  // The name is shorter than the path: both the folder and the template are called
  // InvestigationReport.
  static constexpr std::string_view kPREFAB_UI_INVESTIGATION =
      "Prefabs/UI/InvestigationReport/UIInvestigationReport";
  static constexpr std::string_view kPREFAB_UI_LOBBY = "Prefabs/UI/Lobby/UILobby";
  static constexpr std::string_view kPREFAB_UI_LOG_SCRIPT = "Prefabs/UI/Log/UIScriptLog";
  static constexpr std::string_view kPREFAB_UI_LOG_SCRIPT_SLOT = "Prefabs/UI/Log/UIScriptLogSlot";
  static constexpr std::string_view kPREFAB_UI_LOGO = "Prefabs/UI/Logo/UILogo";
  static constexpr std::string_view kPREFAB_UI_MAIL = "Prefabs/UI/Mail/UIMail";
  static constexpr std::string_view kPREFAB_UI_MAIL_ATTACH_ITEM = "Prefabs/UI/Mail/UIMailAttachItem";
  static constexpr std::string_view kPREFAB_UI_MAIL_POPUP = "Prefabs/UI/Mail/UIMailPopup";
  static constexpr std::string_view kPREFAB_UI_MAIL_SLOT = "Prefabs/UI/Mail/UIMailSlot";
  static constexpr std::string_view kPREFAB_UI_NOTICE = "Prefabs/UI/Notice/UINotice";
  static constexpr std::string_view kPREFAB_UI_NOTICE_SLOT = "Prefabs/UI/Notice/UINoticeSlot";
  static constexpr std::string_view kPREFAB_UI_QUIT = "Prefabs/UI/QuitPopup/UIQuitPopup";
  static constexpr std::string_view kPREFAB_UI_QUIT_BANNER = "Prefabs/UI/QuitPopup/UIQuitBanner";
  static constexpr std::string_view kPREFAB_UI_TITLE = "Prefabs/UI/Title/UITitle";
  static constexpr std::string_view kPREFAB_UI_TYPICAL_CHARACTER =
      "Prefabs/UI/TypicalCharacter/UITypicalCharacter";
  static constexpr std::string_view kPREFAB_UI_TYPICAL_CHARACTER_BUY_POPUP =
      "Prefabs/UI/TypicalCharacter/UITypicalCharacterBuyPopup";
  // "CLOTH" in the name, "Clothes" in the path; the path cannot be derived from the constant's
  // name.
  static constexpr std::string_view kPREFAB_UI_TYPICAL_CHARACTER_CLOTH_SLOT =
      "Prefabs/UI/TypicalCharacter/UITypicalCharacterClothesSlot";
  static constexpr std::string_view kPREFAB_UI_TYPICAL_CHARACTER_POPUP =
      "Prefabs/UI/TypicalCharacter/UITypicalCharacterPopup";
  static constexpr std::string_view kPREFAB_UI_TYPICAL_CHARACTER_SLOT =
      "Prefabs/UI/TypicalCharacter/UITypicalCharacterSlot";
  static constexpr std::string_view kPREFAB_UI_VALID_CLIENT = "Prefabs/UI/ValidClient/UIValidClient";
  static constexpr std::string_view kPREFAB_UI_FADE = "Prefabs/UI/Common/UIFade";
  static constexpr std::string_view kPREFAB_UI_TOPBAR = "Prefabs/UI/Common/UITopbar";
  static constexpr std::string_view kPREFAB_UI_TOUCH_EFFECT = "Prefabs/UI/Common/UITouchEffect";
  // The Popup folder holds popups that several areas can share. Others stay in their own feature's
  // folder, such as UIMailPopup under Mail and UISideStoryPopup under SideStory.
  static constexpr std::string_view kPREFAB_UI_ENTRY_POPUP = "Prefabs/UI/Popup/UIEntryPopup";
  static constexpr std::string_view kPREFAB_UI_INTIMACY_POPUP = "Prefabs/UI/Popup/UIIntimacyPopup";
  static constexpr std::string_view kPREFAB_UI_ITEM_POPUP = "Prefabs/UI/Popup/UIItemPopup";
  static constexpr std::string_view kPREFAB_UI_POPUP = "Prefabs/UI/Popup/UIPopup";
  static constexpr std::string_view kPREFAB_UI_REVIEW_POPUP = "Prefabs/UI/Popup/UIReviewPopup";
  // Lies in the Script folder next to the story screen, and its path spells "NickName" with a
  // capital N inside.
  static constexpr std::string_view kPREFAB_UI_INPUT_NICKNAME = "Prefabs/UI/Script/UIInputNickName";
  static constexpr std::string_view kPREFAB_UI_SCRIPT = "Prefabs/UI/Script/UIScript";
  static constexpr std::string_view kPREFAB_UI_SCRIPT_OPTION = "Prefabs/UI/Script/UIScriptOption";
  static constexpr std::string_view kPREFAB_UI_SELECT_PREMIUM_FX = "Prefabs/UI/Select/UIPremiumSelectFX";
  static constexpr std::string_view kPREFAB_UI_SELECT = "Prefabs/UI/Select/UISelect";
  static constexpr std::string_view kPREFAB_UI_SELECT_IMAGE = "Prefabs/UI/Select/UISelectImage";
  static constexpr std::string_view kPREFAB_UI_SELECT_TEXT = "Prefabs/UI/Select/UISelectText";
  static constexpr std::string_view kPREFAB_UI_SELECT_TIMER = "Prefabs/UI/Select/UISelectTimer";
  static constexpr std::string_view kPREFAB_UI_SHOP = "Prefabs/UI/Shop/UIShop";
  static constexpr std::string_view kPREFAB_UI_SHOP_ITEM_SLOT = "Prefabs/UI/Shop/UIShopItemSlot";
  static constexpr std::string_view kPREFAB_UI_SHOP_PACKAGE_SLOT = "Prefabs/UI/Shop/UIShopPackageSlot";
  static constexpr std::string_view kPREFAB_UI_SHOP_SPECIAL_POPUP = "Prefabs/UI/Shop/UIShopSpecialPopup";
  static constexpr std::string_view kPREFAB_UI_SIDE_STORY = "Prefabs/UI/SideStory/UISideStory";
  static constexpr std::string_view kPREFAB_UI_SIDE_STORY_POPUP = "Prefabs/UI/SideStory/UISideStoryPopup";
  static constexpr std::string_view kPREFAB_UI_SIDE_STORY_SLOT = "Prefabs/UI/SideStory/UISideStorySlot";
  static constexpr std::string_view kPREFAB_UI_CHARACTER = "Prefabs/UI/Character/UICharacter";
  static constexpr std::string_view kPREFAB_UI_LOBBY_CHARACTER = "Prefabs/UI/Character/UILobbyCharacter";
  static constexpr std::string_view kPREFAB_UI_BACKGROUND = "Prefabs/UI/Background/UIBackground";
  static constexpr std::string_view kPREFAB_UI_BLINKING_EYES = "Prefabs/UI/Background/UIBlinkingEyes";
  static constexpr std::string_view kPREFAB_UI_CONFIG = "Prefabs/UI/Config/UIConfig";
  static constexpr std::string_view kPREFAB_UI_CONFIG_TRANSFER_ACCOUNT =
      "Prefabs/UI/Config/UITransferAccount";
  static constexpr std::string_view kPREFAB_UI_TOAST = "Prefabs/UI/Common/UIToast";

  // The per-evidence key: the prefix, the user's UUID and the evidence INDEX with nothing between.
  static std::string NewEvidenceKey(std::string_view uuid, int evidence_index);
};

}  // namespace Vantor
