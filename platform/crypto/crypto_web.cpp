// The browser's Web Crypto, atob, btoa and getRandomValues. Web Crypto answers with promises; the
// browser build waits for them where it calls (Asyncify), so the calls read as on the desktop.

#include <emscripten.h>

#include <cstdlib>

#include "platform/crypto/crypto.h"

// op: 1 SHA-256, 2 HMAC-SHA-256, 3 HMAC-SHA-1, 4 Ed25519 sign, 5 Ed25519 verify, 6 read an Ed25519
// public key, 7 a new Ed25519 key pair. Inputs a, b, c (key, data, signature as the op needs); the
// answer goes to a block from malloc in *out, and its length is returned (-1: failed; verify
// answers 1 or 0 bytes long; a key pair is the PKCS #8 private key's length in two bytes, big end
// first, that key and the SubjectPublicKeyInfo public key).
// clang-format off
EM_ASYNC_JS(int, vt_crypto_run, (int op, const char* a, int alen, const char* b, int blen, const char* c, int clen,
                                 char** out), {
  const subtle = globalThis.crypto && globalThis.crypto.subtle;
  if (!subtle) return -1;
  const bytes = function(p, n) { return HEAPU8.slice(p, p + n); };
  const der = function(pem) {
    // The lines between the armour, without the line ends (no backslash may appear here).
    const text = new TextDecoder().decode(pem).replace(/-----[^-]+-----/g, "").split("").filter(function(ch) {
      return ch > " ";
    }).join("");
    return Uint8Array.from(atob(text), function(ch) { return ch.charCodeAt(0); });
  };
  let answer;
  try {
    if (op === 1) {
      answer = new Uint8Array(await subtle.digest("SHA-256", bytes(a, alen)));
    } else if (op === 2 || op === 3) {
      // An empty key is the same as a block of zeros, which Web Crypto takes.
      const key = alen > 0 ? bytes(a, alen) : new Uint8Array(64);
      const k = await subtle.importKey("raw", key, {name: "HMAC", hash: op === 2 ? "SHA-256" : "SHA-1"}, false, ["sign"]);
      answer = new Uint8Array(await subtle.sign("HMAC", k, bytes(b, blen)));
    } else if (op === 4) {
      const k = await subtle.importKey("pkcs8", der(bytes(a, alen)), {name: "Ed25519"}, false, ["sign"]);
      answer = new Uint8Array(await subtle.sign({name: "Ed25519"}, k, bytes(b, blen)));
    } else if (op === 5) {
      const k = await subtle.importKey("spki", der(bytes(a, alen)), {name: "Ed25519"}, false, ["verify"]);
      answer = new Uint8Array((await subtle.verify({name: "Ed25519"}, k, bytes(c, clen), bytes(b, blen))) ? 1 : 0);
    } else if (op === 6) {
      await subtle.importKey("spki", der(bytes(a, alen)), {name: "Ed25519"}, false, ["verify"]);
      answer = new Uint8Array(0);
    } else if (op === 7) {
      const pair = await subtle.generateKey({name: "Ed25519"}, true, ["sign", "verify"]);
      const priv = new Uint8Array(await subtle.exportKey("pkcs8", pair.privateKey));
      const pub = new Uint8Array(await subtle.exportKey("spki", pair.publicKey));
      answer = new Uint8Array(2 + priv.length + pub.length);
      answer[0] = priv.length >> 8;
      answer[1] = priv.length & 255;
      answer.set(priv, 2);
      answer.set(pub, 2 + priv.length);
    } else {
      return -1;
    }
  } catch (e) {
    return -1;
  }
  const p = _malloc(Math.max(answer.length, 1));
  HEAPU8.set(answer, p);
  HEAPU32[out >> 2] = p;
  return answer.length;
});
EM_JS(int, vt_crypto_random, (std::uint8_t* out, int n), {
  if (!globalThis.crypto || !globalThis.crypto.getRandomValues) return 0;
  // getRandomValues fills at most 64 KiB at a time.
  for (let at = 0; at < n; at += 65536) crypto.getRandomValues(HEAPU8.subarray(out + at, out + Math.min(n, at + 65536)));
  return 1;
});
EM_JS(int, vt_base64_encode, (const char* bytes, int n, char* out), {
  let text = "";
  for (let i = 0; i < n; i += 8192) text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(n, i + 8192)));
  const encoded = btoa(text);
  for (let i = 0; i < encoded.length; ++i) HEAPU8[out + i] = encoded.charCodeAt(i);
  return encoded.length;
});
EM_JS(int, vt_base64_decode, (const char* text, int n, char* out), {
  try {
    const decoded = atob(UTF8ToString(text, n));
    for (let i = 0; i < decoded.length; ++i) HEAPU8[out + i] = decoded.charCodeAt(i);
    return decoded.length;
  } catch (e) {
    return -1;
  }
});
// clang-format on

namespace engine::crypto {
namespace {

std::optional<std::string> Run(int op, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  char* out = nullptr;
  const int n = vt_crypto_run(op, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                              c.data(), static_cast<int>(c.size()), &out);
  if (n < 0) return std::nullopt;
  std::string answer(out, static_cast<std::size_t>(n));
  std::free(out);  // NOLINT(cppcoreguidelines-no-malloc): the page took it with malloc
  return answer;
}

// PEM armour around DER bytes, in lines of 64 characters.
std::string Pem(std::string_view label, std::string_view der) {
  const std::string text = Base64Encode(der);
  std::string out = "-----BEGIN " + std::string(label) + "-----\n";
  for (std::size_t at = 0; at < text.size(); at += 64) out += text.substr(at, 64) + "\n";
  out += "-----END " + std::string(label) + "-----\n";
  return out;
}

bool IsBase64(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  for (std::size_t i = 0; i + pad < text.size(); ++i) {
    const char ch = text[i];
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                    ch == '+' || ch == '/';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string Sha256(std::string_view data) { return Run(1, data).value_or(std::string()); }
std::string HmacSha256(std::string_view key, std::string_view data) {
  return Run(2, key, data).value_or(std::string());
}
std::string HmacSha1(std::string_view key, std::string_view data) {
  return Run(3, key, data).value_or(std::string());
}

std::optional<std::string> Md5(std::string_view /*data*/) { return std::nullopt; }

struct Sha256Stream::State {
  std::string data;
};

Sha256Stream::Sha256Stream() : state_(new State) {}
Sha256Stream::~Sha256Stream() { delete state_; }

void Sha256Stream::Add(std::span<const std::uint8_t> data) {
  state_->data.append(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string Sha256Stream::Finish() { return Sha256(state_->data); }

std::optional<std::string> SignPem(const std::string& privateKeyPem, std::string_view data) {
  return Run(4, privateKeyPem, data);
}

bool PrivateKeyReads(const std::string& privateKeyPem) { return SignPem(privateKeyPem, "").has_value(); }
bool PublicKeyReads(const std::string& publicKeyPem) { return Run(6, publicKeyPem).has_value(); }

std::optional<KeyPairPem> NewKeyPairPem() {
  const auto answer = Run(7, {});
  if (!answer || answer->size() < 2) return std::nullopt;
  const std::size_t privateSize =
      (static_cast<std::size_t>(static_cast<unsigned char>((*answer)[0])) << 8U) |
      static_cast<unsigned char>((*answer)[1]);
  if (answer->size() < 2 + privateSize) return std::nullopt;
  const std::string_view all(*answer);
  return KeyPairPem{Pem("PRIVATE KEY", all.substr(2, privateSize)), Pem("PUBLIC KEY", all.substr(2 + privateSize))};
}

bool EqualInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

bool VerifyPem(const std::string& publicKeyPem, std::string_view data, std::string_view signature) {
  const auto answer = Run(5, publicKeyPem, data, signature);
  return answer && answer->size() == 1;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  out.resize(
      static_cast<std::size_t>(vt_base64_encode(bytes.data(), static_cast<int>(bytes.size()), out.data())));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty()) return std::string();
  if (!IsBase64(text)) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int n = vt_base64_decode(text.data(), static_cast<int>(text.size()), out.data());
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool RandomBytes(std::span<std::uint8_t> out) {
  return out.empty() || vt_crypto_random(out.data(), static_cast<int>(out.size())) == 1;
}

}  // namespace engine::crypto
