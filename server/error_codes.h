#pragma once
// The "ERROR" codes of function answers. The client tells 1000 and 1001 apart and shows one
// generic popup for every other code; the others name which check refused the request.

namespace backend {

inline constexpr int kErrorDuplicateAccess = 1000;  // another device opened a newer session
inline constexpr int kErrorAbuse = 1001;            // the account is flagged
inline constexpr int kErrorMalformedPacket = 2001;  // not an object, a bad count, an unknown log tag
inline constexpr int kErrorNegativeCount = 2002;    // a count would go below 0
inline constexpr int kErrorUnaccounted = 2003;      // a count changes by what the log entry does not say
inline constexpr int kErrorGainNotAllowed = 2004;   // a count rises under a tag that only spends
inline constexpr int kErrorProtectedKey = 2005;     // the packet sets a value only the server sets
inline constexpr int kErrorAccountTooLarge = 2006;  // the account's data would outgrow its limit
inline constexpr int kErrorUnknownKey = 2007;       // a key the user data lacks, a wrong type, a code misspelt
inline constexpr int kErrorPriceMismatch = 2008;    // a price or reward other than the tables give
inline constexpr int kErrorNotAllowed = 2009;       // owned, claimed or granted before, too early, out of order
inline constexpr int kErrorNoTables = 2010;         // the server holds no tables to price the request by
// Purchases, mail and rewards that outside services prove.
inline constexpr int kErrorBadProof = 2101;        // a receipt or reward proof that does not check
inline constexpr int kErrorProofUsed = 2102;       // a proof spent before
inline constexpr int kErrorPurchaseLimit = 2103;   // more of a product than its shop entry allows
inline constexpr int kErrorMailNotAllowed = 2104;  // a mail the client may not write, or its reward
inline constexpr int kErrorOfferwallUnheld = 2111;  // an offerwall claim beyond the credits held

}  // namespace backend
