#pragma once
// Signing key pairs of the tests' own (Ed25519, PEM), for the outside services' proofs.

namespace testing_keys {

// A service's pair.
inline constexpr const char* kServicePrivate =
    "-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIEY55UMZFhMGTB20s3w5vA3Jj8ldNe7WMrvZZXJNniib\n"
    "-----END PRIVATE KEY-----\n";
inline constexpr const char* kServicePublic =
    "-----BEGIN PUBLIC KEY-----\nMCowBQYDK2VwAyEAwznR27dHnmztkFSY67qRitq15GahX35OC2f7bL2jANI=\n"
    "-----END PUBLIC KEY-----\n";
// A forger's pair, and its public half.
inline constexpr const char* kForgerPrivate =
    "-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIHV+0Rhz+u6jycRgHxFenMQ/l1j/QaiXWr/C4WG8c6kT\n"
    "-----END PRIVATE KEY-----\n";
inline constexpr const char* kForgerPublic =
    "-----BEGIN PUBLIC KEY-----\nMCowBQYDK2VwAyEAMly+H4pJd42zoi+PLlFP2eMWahGuKQF/PNJOzGAHew4=\n"
    "-----END PUBLIC KEY-----\n";

}  // namespace testing_keys
