// The compiled code's binding on the gallery's instances: QSL_Self gives the cell the instance's
// own lookup gives (placed, kept by id or in a slot array), and self's x and y through
// QSL_GetBuiltIn/QSL_SetBuiltIn behave as their registered accessors.
#include "EnemyGallery.h"

#include "core/Variables.h"

#include <cmath>
#include <string>

namespace {

// Instances of obj_Honey: the gallery's own (cells by its object's layout, or kept by id for the
// slots placed after its cells were made) and one with a slot array; the slots read include one
// obj_Honey never stores (made by the first lookup).
TEST_F(EnemyGallery, SelfGivesTheCellTheInstanceLooksUp)
{
    CInstance* placed = Enemy("obj_Honey");
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->m_slots, nullptr);
    ASSERT_NE(placed->m_pCells, nullptr);
    CInstance* slotted = NewSlotInstance(Asset::obj_Honey);
    const int slots[] = {slot_xSpeed, slot_ySpeed, slot_frame, slot_subImage, slot_frameSpeed,
                         slot_animationSpeed, slot_frame_number, slot_txt};
    for (CInstance* inst : {placed, slotted}) {
        for (int slot : slots) {
            KZRValue& cell = QSL_Self(inst, slot);
            EXPECT_EQ(&cell, inst->GetSlotCell(slot)) << slot;
            EXPECT_EQ(&cell, &QSL_SelfAsked(inst, slot)) << slot;
        }
    }
    // A placed cell is read where the layout put it.
    int placedSlots = 0;
    for (int slot : slots) {
        const uint32_t place = placed->m_pLayout->PlaceOf(slot);
        if (place < placed->m_cellCount) {
            EXPECT_EQ(&QSL_Self(placed, slot), &placed->m_pCells[place]) << slot;
            ++placedSlots;
        }
    }
    EXPECT_GT(placedSlots, 0);
    delete slotted;
}

// Each value written to x and to y through the binding and through the registered setter: the
// same position, box state and value read back.
TEST_F(EnemyGallery, SelfPositionThroughTheBindingIsWhatItsAccessorsDo)
{
    CInstance* inst = Enemy("obj_Honey");
    ASSERT_NE(inst, nullptr);
    const float x0 = inst->i_x, y0 = inst->i_y;
    KZRValue int32;
    RV_SetInt32(&int32, 41);
    KZRValue flag(1.0);
    flag.kind = KIND_BOOL;
    const KZRValue values[] = {KZRValue(12.75), KZRValue(-3.1), KZRValue(1e40), KZRValue(NAN), int32, flag};
    for (const SKZVar* var : {&g_VAR_x, &g_VAR_y}) {
        for (const KZRValue& value : values) {
            const std::string what = std::string(var->pName) + " = " + std::to_string(REAL_RValue(&value));
            inst->SetPosition(100, 200);
            inst->Compute_BoundingBox(true);
            QSL_SetBuiltIn(inst, *var, value);
            const float bx = inst->i_x, by = inst->i_y;
            const bool bDirty = inst->i_bboxdirty;
            const KZRValue bRead = QSL_GetBuiltIn(inst, *var);

            inst->SetPosition(100, 200);
            inst->Compute_BoundingBox(true);
            KZRValue copy(value);
            EXPECT_TRUE(Variable_SetValue_Direct(inst, var->id, ARRAY_INDEX_NONE, &copy)) << what;
            KZRValue read;
            EXPECT_TRUE(Variable_GetValue_Direct(inst, var->id, ARRAY_INDEX_NONE, &read)) << what;

            EXPECT_TRUE(std::isnan(bx) ? std::isnan(inst->i_x) : bx == inst->i_x) << what;
            EXPECT_TRUE(std::isnan(by) ? std::isnan(inst->i_y) : by == inst->i_y) << what;
            EXPECT_EQ(bDirty, inst->i_bboxdirty) << what;
            EXPECT_EQ(bRead.kind, read.kind) << what;
            EXPECT_EQ(bRead.flags, read.flags) << what;
            EXPECT_TRUE(std::isnan(read.val) ? std::isnan(bRead.val) : bRead.val == read.val) << what;
        }
    }
    inst->SetPosition(x0, y0);
}

} // namespace
