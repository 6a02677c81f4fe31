// One-action lists: {u32 1, offset of the record}, then the record itself, all zero
// except the code index at byte 32. The record follows the list directly, so the
// list and its action stay together inside the owning chunk.
#include "ActionList.h"

#include "BuildContext.h"

namespace
{
constexpr uint32_t kActionRecordSize = 36;
constexpr uint32_t kActionCodeIndexAt = 32;
} // namespace

void DataBuilder_PutActionList(CBuildContext& ctx, CChunkBuffer& out, int32_t codeIndex, const std::string& field)
{
    out.Bind(out.PutOffsetList(1, field + ".actions")[0]);
    out.PutZeros(kActionCodeIndexAt);
    out.PutIndex(codeIndex, field + ".actions[0].code");
    static_assert(kActionCodeIndexAt + 4 == kActionRecordSize, "the code index is the record's last word");
}
