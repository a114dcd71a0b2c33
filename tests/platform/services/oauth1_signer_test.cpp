/*
 * Checks request signing step by step against fixed expected strings. The first test builds a
 * parameter list from the URL's query, joins it into a signature base, then compares the signature
 * and the finished header made from the same credentials. The second covers how parameters are
 * normalised, and the last checks escaping and Base64 alone. The fixed nonce and timestamp keep
 * the signature repeatable.
 */
#include "platform/services/oauth1_signer.h"

#include <gtest/gtest.h>

namespace engine::oauth1 {
namespace {

// The worked example of RFC 5849, section 1.2 (a photo request by a printing service).
TEST(OAuth1Signer, SignsThePublishedGetExample) {
  const Credentials credentials{"dpx95u4j0o4d8s18", "kd24iq12o263ja94", "nnpp935s01sl7vtp",
                                "pfkkdhi9sl3r4s00"};
  RequestParams request;
  request.nonce = "chapoH";
  request.timestamp = "137131202";
  const std::string url = "http://photos.example.net/photos?file=vacation.jpg&size=original";

  Params params = QueryParams(url);
  // The protocol parameters go in after the query's, yet the expected base has file first, the
  // oauth_ names next and size last, so SignatureBase must do the sorting.
  params.insert(params.end(), {{"oauth_consumer_key", credentials.consumerKey},
                               {"oauth_token", credentials.token},
                               {"oauth_signature_method", "HMAC-SHA1"},
                               {"oauth_timestamp", "137131202"},
                               {"oauth_nonce", "chapoH"}});
  EXPECT_EQ(
      SignatureBase("GET", url, params),
      "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3D"
      "dpx95u4j0o4d8s18%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D"
      "137131202%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal");
  EXPECT_EQ(Sign("GET", url, credentials, request), "MdnDzJ1jTUFmFwW/IAHpM5tji7G=");

  // The header leaves out file and size, which travel in the URL, and escapes the signature: its /
  // becomes %2F and its = becomes %3D.
  const std::string header = AuthorizationHeader("GET", url, credentials, request);
  EXPECT_EQ(
      header,
      "OAuth oauth_nonce=\"chapoH\", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131202\", "
      "oauth_consumer_key=\"dpx95u4j0o4d8s18\", oauth_token=\"nnpp935s01sl7vtp\", "
      "oauth_signature=\"MdpQcU8iPSUjWoN%2FUDMsK2sui9I%3D\"");
}

// The base-string example of RFC 5849, section 3.4.1.1: repeated names, empty values, escaped
// query parts and a form body.
TEST(OAuth1Signer, NormalisesParametersAsThePublishedBaseString) {
  // b5 decodes once to =%3D; escaping it for the pair and again for the base gives %253D%25253D.
  const std::string url = "http://EXAMPLE.COM:80/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b";
  Params params = QueryParams(url);
  // Names are sorted in escaped form: c@ becomes c%40 and lands before c2, since % sorts below 2
  // while a raw @ would sort above it. Of the two a3 values, "2 q" precedes "a" although it is
  // added later.
  params.insert(params.end(), {{"oauth_consumer_key", "9djdj82h48djs9d2"},
                               {"oauth_token", "kkg2d1bg8f75shh5"},
                               {"oauth_signature_method", "HMAC-SHA1"},
                               {"oauth_timestamp", "137131201"},
                               {"oauth_nonce", "7d8f3e4a"},
                               {"c2", ""},
                               {"a3", "2 q"}});
  EXPECT_EQ(
      SignatureBase("post", url, params),
      "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26"
      "c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26"
      "oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(OAuth1Signer, EscapesAllButUnreservedBytes) {
  EXPECT_EQ(Escape("Ladies + Gentlemen"), "Ladies%20%2B%20Gentlemen");
  EXPECT_EQ(Escape("An encoded string!"), "An%20encoded%20string%21");
  EXPECT_EQ(Escape("Dogs, Cats & Mice"), "Dogs%2C%20Cats%20%26%20Mice");
  EXPECT_EQ(Escape("-._~azAZ09"), "-._~azAZ09");
  EXPECT_EQ(Escape("\xE2\x98\x83"), "%E2%98%83");
  EXPECT_EQ(Base64("637123456789"), "NjM3MTIzNDU2Nzg5");
}

}  // namespace
}  // namespace engine::oauth1
