// Secure map files: a map's JSON text, with its terminating zero byte, in Base64 behind an
// 80-character tag derived from the machine identifier. The tag binds a file to the machine
// that wrote it: a file from another machine, or one whose tag was altered, is refused. The
// content is not enciphered.
#pragma once

#include <cstdint>

// Length of the machine tag at the start of a secure map file.
constexpr int SECURE_TAG_LENGTH = 80;

// Installs where the machine identifier comes from (the platform's KZUDID, at start-up): a new
// memory-manager text into *out.
void SecureMap_SetMachineId(void (*machineId)(char** out));
// This machine's tag (from the machine identifier): a new 81-byte memory-manager text; the
// caller frees it. Null without an identifier.
char* EncryptUDID();
// The tag for the identifier udid (a non-empty ASCII text); null for an empty one.
char* EncryptUDIDFor(const char* udid);
// True when the first 80 characters of tag are this machine's tag.
bool CheckEncryptedUDID(const char* tag);

// The whole content of a secure map file for map id: the tag, then the Base64 text of the
// map's JSON and its zero byte. A new memory-manager block (the caller frees it) with its
// length through pLength (no terminator counted; the block is terminated); null when map is
// not a valid map id.
char* SecureMap_Encode(int32_t map, int32_t* pLength);
// Reads the content of a secure map file (length bytes) into a new map: its id; -1 when the
// tag is not this machine's or the decoded text is not a JSON object.
int32_t SecureMap_Decode(const char* data, int32_t length);
