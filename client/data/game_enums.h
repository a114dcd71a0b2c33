#pragma once
// The game-content enumerations shared across screens, with their member names at run time
// (analytics event names and the case file use the names of kCHARACTER).

#include "platform/json/enum.h"

namespace Vantor {

// Characters by CHAR_CODE; codes 2, 8 and 10 to 12 have no member.
VT_VALUED_ENUM(kCHARACTER, int, Sehui = 1, MyeongHwi = 3, LeeGeonuk = 4, KimHyeonju = 5, GangJunseo = 6,
               BakDongha = 7, JeongJaeyun = 9, HyeonTaejun = 13)

// The lobby character's two forms.
VT_VALUED_ENUM(kCHAR_CODE, int, Sehui_1 = 1, Sehui_2 = 2)

// MAIL_DATA.TYPE.
VT_VALUED_ENUM(kMAIL_TYPE, int, Default = 0, InApp = 1, Expire = 2)

// CONFIG_DATA.LOGIN_TYPE.
VT_VALUED_ENUM(kLOGIN_TYPE, int, None = 0, Guest = 1, Google = 2, Facebook = 3, Twitter = 4, GameCenter = 5,
               Apple = 6)

// CONFIG_DATA.VoiceDownload.
VT_VALUED_ENUM(kVOICE_DOWNLOAD, int, None = 0, Download = 1, NotDownload = 2)

// Tags of the log entries that story and economy requests send.
VT_VALUED_ENUM(kLOG, int, ChangeNick = 0, ChangeChar = 1, BuyChar = 2, BuyClothes = 3, ObtainMail = 4,
               Offerwall = 5, Investigation = 6, Promotion = 7, BuyEpisode = 8, BuySelect = 9,
               BuySideStory = 10, BuyEvidence = 11, ShareIllust = 12, LinkAccount = 13, SDRewardedAd = 14,
               SpendHeart = 15, ObtainItem = 16, SpendItem = 17, ExchangeItem = 18)

// Achievements by the INDEX of the ACHIEVEMENT table.
VT_VALUED_ENUM(kACHIEVEMENT, int, MomentOfChoice_1 = 1, WrongChoice_1 = 2, LuckyFourLeafClover_1 = 3,
               RightChoice_1 = 4, WrongChoice_2 = 5, LuckyFourLeafClover_2 = 6, WhoIsTheKiller = 7,
               RightChoice_2 = 8, WrongChoice_3 = 9, LuckyFourLeafClover_3 = 10, WrongChoice_4 = 11,
               LuckyFourLeafClover_4 = 12, WrongChoice_5 = 13, RightChoice_3 = 14, MomentOfChoice_2 = 15,
               CorrectResult = 16, LuckyFourLeafClover_5 = 17, PerfectResult = 18,
               TheKeyToOpeningTheTruth_1 = 19, HiddenStory_1 = 20, TheKeyToOpeningTheTruth_2 = 21,
               TheKeyToOpeningTheTruth_3 = 22, HiddenStory_2 = 23, HiddenStory_3 = 24,
               TheKeyToOpeningTheTruth_4 = 25, HiddenStory_4 = 26, TheKeyToOpeningTheTruth_5 = 27,
               BuyCharacter_1 = 28, BuyCharacter_4 = 29, BuyCharacter_All = 30)

}  // namespace Vantor
