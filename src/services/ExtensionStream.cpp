// The older stream format of the extension records (format version 700): 32-bit integers and
// length-prefixed texts, a record cleared before it is read. Nothing in start-up reads it.

#include "services/ExtensionRecords.h"

#include "containers/Stream.h"
#include "core/MemoryManager.h"

namespace {

constexpr int32_t STREAM_VERSION = 700;
// The types field of a function record holds 17 words; the first 16 are kept.
constexpr int STREAM_ARG_TYPES = 17;

// A text of the stream (length 0 gives null).
template <typename Set>
void ReadText(CStream* stream, Set set)
{
    char* text = stream->ReadString();
    set(text);
    MemoryManager::Free(text);
}

// A count of records that follow; a negative count is 0, and no count exceeds what the
// stream can still hold (each record takes at least its version word).
int ReadCount(CStream* stream)
{
    const int32_t n = stream->ReadInteger();
    const int most = stream->Remaining() / 4;
    return n < 0 ? 0 : n > most ? most : n;
}

} // namespace

bool CExtensionConstant::LoadFromExeStream(CStream* stream)
{
    Clear();
    if (stream->ReadInteger() != STREAM_VERSION)
        return false;
    ReadText(stream, [this](const char* t) { Setname(t); });
    ReadText(stream, [this](const char* t) { SetValue(t); });
    return true;
}

bool CExtensionFunction::LoadFromExeStream(CStream* stream)
{
    Clear();
    if (stream->ReadInteger() != STREAM_VERSION)
        return false;
    ReadText(stream, [this](const char* t) { SetName(t); });
    ReadText(stream, [this](const char* t) { SetExternalName(t); });
    SetKind(stream->ReadInteger());
    SetId(stream->ReadInteger());
    SetArgCount(stream->ReadInteger());
    for (int i = 0; i < STREAM_ARG_TYPES; ++i)
        SetArgType(i, stream->ReadInteger());
    const int32_t type = stream->ReadInteger();
    SetReturnType(type == EXT_TYPE_STRING || type == EXT_TYPE_REAL ? type : EXT_TYPE_REAL);
    return true;
}

bool CExtensionFile::LoadFromExeStream(CStream* stream)
{
    Clear();
    if (stream->ReadInteger() != STREAM_VERSION)
        return false;
    ReadText(stream, [this](const char* t) { SetFileName(t); });
    SetKind(stream->ReadInteger());
    ReadText(stream, [this](const char* t) { SetFunction_Init(t); });
    ReadText(stream, [this](const char* t) { SetFunction_Final(t); });
    // A nested record of another version is that one word and stays new; reading goes on.
    SetCFunctions(ReadCount(stream));
    for (int i = 0; i < GetFunctionsCount(); ++i)
        GetFunction(i)->LoadFromExeStream(stream);
    SetCConstants(ReadCount(stream));
    for (int i = 0; i < GetConstantsCount(); ++i)
        GetConstant(i)->LoadFromExeStream(stream);
    return true;
}
