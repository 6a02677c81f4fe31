// The layer manager on a running room: layers in depth order, elements at the head, instances
// kept on exactly one layer through activation and depth changes, dynamic layers made, merged
// and dropped, and the removal of a layer with its instances.
#include "LayerFixtures.h"

#include "gameloop/Instance.h"

namespace {

using LayerManager = LayerWorld;

// The destroy handler's record of instance ids, in the order the events ran. It outlives a test,
// so a test that reads it clears it first.
std::vector<int> s_destroyed;
void qsl_LogDestroy(CInstance* self, CInstance*) { s_destroyed.push_back(self->i_id); }

TEST_F(LayerManager, LayersStayInDepthOrderAndAreFoundByIdNameAndDepth)
{
    CLayer* first = CLayerManager::AddLayer(&m_room, 100, "first");
    CLayer* top = CLayerManager::AddLayer(&m_room, 0, "top");
    // Goes in behind the layer already at depth 100, so equal depths keep the order they were
    // added in. The listing runs from the shallowest depth to the deepest.
    CLayer* second = CLayerManager::AddLayer(&m_room, 100, "second");
    EXPECT_EQ(Layers(&m_room), "top first second");
    EXPECT_EQ(CLayerManager::GetLayerFromID(&m_room, second->m_id), second);
    // The layer was added as "first", so the name lookup ignores case. A null name finds nothing
    // rather than matching an unnamed layer.
    EXPECT_EQ(CLayerManager::GetLayerFromName(&m_room, "FIRST"), first);
    EXPECT_EQ(CLayerManager::GetLayerFromName(&m_room, nullptr), nullptr);
    // Two layers lie at depth 100 and the one nearer the head is returned. With the last argument
    // true the lookup passes over both, since neither is a dynamic layer.
    EXPECT_EQ(CLayerManager::GetLayerWithDepth(&m_room, 100, false), first);
    EXPECT_EQ(CLayerManager::GetLayerWithDepth(&m_room, 100, true), nullptr);
    EXPECT_EQ(CLayerManager::GetLayerDepth(&m_room, top->m_id), 0);
    // An unknown id gives -1, not 0, which is the real depth of "top".
    EXPECT_EQ(CLayerManager::GetLayerDepth(&m_room, 999), -1);
    // Positions count from 0 at the head, so 2 is the last of three layers and 3 is past the end.
    EXPECT_EQ(CLayerManager::GetNthLayerInRoom(&m_room, 2), second);
    EXPECT_EQ(CLayerManager::GetNthLayerInRoom(&m_room, 3), nullptr);
    EXPECT_EQ(CLayerManager::GetNumLayersInRoom(&m_room), 3);

    // Shallower: before the layers of equal depth; deeper: after them.
    CLayerManager::ChangeLayerDepth(&m_room, second, 0, true);
    EXPECT_EQ(Layers(&m_room), "second top first");
    // The overload that takes an id sends the same layer back. Rising from 100 to 0 put it ahead
    // of "top"; sinking from 0 to 100 puts it behind "first", which restores the starting order.
    CLayerManager::ChangeLayerDepth(&m_room, second->m_id, 100, true);
    EXPECT_EQ(Layers(&m_room), "top first second");
    EXPECT_TRUE(CLayerManager::IsLayerListInOrder(&m_room));

    CLayerManager::RemoveLayer(&m_room, first->m_id, false);
    EXPECT_EQ(Layers(&m_room), "top second");
    // The id lookup is kept beside the list, so a removal has to take the layer out of both: 3 - 1
    // = 2.
    EXPECT_EQ(m_room.m_LayerLookup.GetCount(), 2);
}

TEST_F(LayerManager, TheElementAddedLastIsAtTheHeadAndLookupsFollowRemovals)
{
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    CLayerSpriteElement* a = CLayerManager::GetNewSpriteElement();
    CLayerSpriteElement* b = CLayerManager::GetNewSpriteElement();
    a->m_pName = "a";
    b->m_pName = "b";
    const int idA = CLayerManager::AddNewElement(&m_room, layer, a, true);
    const int idB = CLayerManager::AddNewElement(&m_room, layer, b, true);
    // Element ids come from a running counter, so two additions in a row get neighbouring ids.
    EXPECT_EQ(idB, idA + 1);
    EXPECT_EQ(Elements(layer), "b a");
    EXPECT_TRUE(a->m_runtimeBuilt);

    CLayer* found = nullptr;
    // A lookup by id also reports the owning layer through the last argument and remembers the
    // element it found in m_lastElementLookup.
    EXPECT_EQ(CLayerManager::GetElementFromID(&m_room, idA, &found), a);
    EXPECT_EQ(found, layer);
    EXPECT_EQ(m_room.m_lastElementLookup, a);
    EXPECT_EQ(CLayerManager::GetElementFromName(&m_room, "B", nullptr), b);
    // The remembered element is the one being removed, so the memory must be cleared with it.
    // Otherwise the next lookup of idA could answer with an element no longer in the room.
    CLayerManager::RemoveElement(&m_room, idA, false, false);
    EXPECT_EQ(m_room.m_lastElementLookup, nullptr);
    EXPECT_EQ(CLayerManager::GetElementFromID(&m_room, idA, nullptr), nullptr);
    EXPECT_EQ(Elements(layer), "b");
    // Without a layer there is nowhere to put the element, and the result is -1 instead of an id.
    EXPECT_EQ(CLayerManager::AddNewElement(&m_room, nullptr, a, false), -1);

    // An element added at the depth of no layer makes a dynamic one when asked, which goes
    // with its last element when asked.
    const int idC = CLayerManager::AddNewElementAtDepth(&m_room, 7, CLayerManager::GetNewTileElement(), false, true);
    // An assertion, because the removal below needs a real id.
    ASSERT_NE(idC, -1);
    EXPECT_EQ(Layers(&m_room), "l d7");
    // The third argument asks for the emptied dynamic layer to go too. The removal of idA above
    // passed false there.
    CLayerManager::RemoveElement(&m_room, idC, true, false);
    EXPECT_EQ(Layers(&m_room), "l");
}

TEST_F(LayerManager, DeactivationMovesTheElementToTheTailAndReactivationToTheHead)
{
    const int obj = MakeObject();
    CLayer* layer = CLayerManager::AddLayer(&m_room, 5, "l");
    CInstance* a = m_room.AddInstance(0, 0, layer, obj);
    CInstance* b = m_room.AddInstance(0, 0, layer, obj);
    CInstance* c = m_room.AddInstance(0, 0, layer, obj);
    // The ids count from 1 in this room, and each instance's element goes to the head, so the
    // latest comes first.
    EXPECT_EQ(Elements(layer), "3 2 1");
    EXPECT_EQ(a->i_layerid, layer->m_id);
    EXPECT_TRUE(b->i_onlayer);
    // A star in the listing marks a deactivated instance. Reactivation does not remember the old
    // place: 3 returns to the front because the head is where it goes. Doing the same to instance
    // 1 would end in "1 3 2".
    c->SetDeactivated(true);
    EXPECT_EQ(Elements(layer), "2 1 3*");
    c->SetDeactivated(false);
    EXPECT_EQ(Elements(layer), "3 2 1");
}

TEST_F(LayerManager, AtRoomStartDeactivatedInstancesEndAtTheTailInTheirOrder)
{
    const int obj = MakeObject();
    // Made off the layers, then listed on one layer unbound, as a copied template lists them.
    g_isTolvar = false;
    // With g_isTolvar false, instances made without a layer are left off the layers; with it true,
    // they would be given dynamic ones.
    CInstance* inst[4];
    for (CInstance*& i : inst)
        i = m_room.AddInstance(0, 0, obj);
    g_isTolvar = true;
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    // Counts down because elements go in at the head: adding 4, 3, 2, 1 lists them as "1 2 3 4".
    // An element here carries just an instance id, with no pointer to the instance yet.
    for (int i = 3; i >= 0; --i) {
        CLayerInstanceElement* e = CLayerManager::GetNewInstanceElement();
        e->m_instanceID = inst[i]->i_id;
        CLayerManager::AddNewElement(&m_room, layer, e, false);
    }
    // The flags are set directly, not through SetDeactivated, so no element moves. The listing
    // shows no stars either, as the elements are not yet bound to their instances.
    inst[0]->i_deactivated = inst[2]->i_deactivated = true;
    EXPECT_EQ(Elements(layer), "1 2 3 4");

    // Binds the elements to their instances by id, then leaves the deactivated ones behind the
    // active ones. Both groups keep their order: 2 and 4 in front, 1 and 3 behind.
    CLayerManager::BuildRoomLayerRuntimeData(&m_room);
    EXPECT_EQ(Elements(layer), "2 4 1* 3*");
    for (CInstance* i : inst) {
        EXPECT_TRUE(i->i_onlayer);
        EXPECT_EQ(i->i_layerid, layer->m_id);
    }
    // An instance without an element would have been given a dynamic layer, which would show up
    // here as a second entry.
    EXPECT_EQ(Layers(&m_room), "l") << "every instance had a layer";
    EXPECT_NE(CLayerManager::m_pScriptInstance, nullptr);
    // Undoes the build: the instances are off their layers again and the script instance, which
    // existed after the build, is gone.
    CLayerManager::CleanRoomLayerRuntimeData(&m_room);
    EXPECT_FALSE(inst[1]->i_onlayer);
    EXPECT_EQ(CLayerManager::m_pScriptInstance, nullptr);
}

TEST_F(LayerManager, TheOnlyInstanceOfADynamicLayerMergesIntoTheDynamicLayerOfItsNewDepth)
{
    const int obj = MakeObject();
    // An instance added at a depth instead of on a layer gets a dynamic layer, listed as "d" and
    // its depth. The two at depth 20 share one. The ids are 1 for mover, 2 for b and 3 for c.
    CInstance* mover = m_room.AddInstance(0, 0, 10, obj);
    CInstance* b = m_room.AddInstance(0, 0, 20, obj);
    CInstance* c = m_room.AddInstance(0, 0, 20, obj);
    EXPECT_EQ(Layers(&m_room), "d10 d20");
    CLayer* deep = CLayerManager::GetLayerFromID(&m_room, b->i_layerid);
    b->SetDeactivated(true);
    EXPECT_EQ(Elements(deep), "3 2*");

    // Writing i_depth moves nothing by itself; ChangeInstanceDepth reads it and does the move. The
    // layer at 10 would be left empty and one at 20 exists, so the first disappears and its
    // element joins the second.
    mover->i_depth = 20.0f;
    CLayerManager::ChangeInstanceDepth(&m_room, mover);
    EXPECT_EQ(Layers(&m_room), "d20");
    // Besides the mover, the two instances already there must keep their layer id, since the merge
    // could as well have kept the other layer.
    for (CInstance* i : {mover, b, c})
        EXPECT_EQ(i->i_layerid, deep->m_id);
    // The merged element goes before the deactivated one, where drawing still reaches it.
    EXPECT_EQ(Elements(deep), "3 1 2*");
    // The count is stored apart from the links, so the merge has to raise it from 2 to 3 as well.
    EXPECT_EQ(deep->m_elements.m_Count, 3);
    EXPECT_EQ(m_room.m_LayerLookup.GetCount(), 1);
}

TEST_F(LayerManager, AnInstanceSharingItsLayerMovesToADynamicLayerThatGoesWhenItLeaves)
{
    const int obj = MakeObject();
    CLayer* shared = CLayerManager::AddLayer(&m_room, 0, "shared");
    CInstance* a = m_room.AddInstance(0, 0, shared, obj);
    // A second instance keeps the layer occupied, so the first must leave it instead of taking the
    // layer along.
    m_room.AddInstance(0, 0, shared, obj);

    // Layer depths are whole numbers: -7.5 is cut toward zero to -7, not rounded down to -8. The
    // instance's own depth is then set to match.
    a->i_depth = -7.5f;
    CLayerManager::ChangeInstanceDepth(&m_room, a);
    EXPECT_EQ(Layers(&m_room), "d-7 shared");
    CLayer* dynamic = CLayerManager::GetLayerFromID(&m_room, a->i_layerid);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->m_dynamic);
    EXPECT_EQ(a->i_depth, -7.0f) << "the instance takes its layer's depth";
    EXPECT_EQ(Elements(shared), "2");

    // The deleted instance was the last element of the dynamic layer, which goes with it, while
    // the layer made by AddLayer stays.
    m_room.DeleteInstance(a);
    EXPECT_EQ(Layers(&m_room), "shared");
}

TEST_F(LayerManager, RemovingALayerDestroysItsInstancesWithTheirDestroyEvents)
{
    const int obj = MakeObject();
    AddHandler(obj, EVENT_DESTROY, 0, 0, qsl_LogDestroy);
    s_destroyed.clear();
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    CInstance* a = m_room.AddInstance(0, 0, layer, obj);
    CInstance* b = m_room.AddInstance(0, 0, layer, obj);
    // An element without an instance, to show that the removal empties the element lookup for
    // other kinds too.
    CLayerManager::AddNewElement(&m_room, layer, CLayerManager::GetNewSpriteElement(), false);

    CLayerManager::RemoveLayer(&m_room, layer->m_id, false);
    // The events run from the head of the layer, so b, added later, comes first.
    EXPECT_EQ(s_destroyed, (std::vector<int>{b->i_id, a->i_id}));
    // The instances are marked and off the layer but still exist, so these reads must come before
    // RemoveMarked.
    EXPECT_TRUE(a->i_marked && b->i_marked);
    EXPECT_FALSE(a->i_onlayer);
    EXPECT_EQ(Layers(&m_room), "");
    EXPECT_EQ(m_room.m_ElementLookup.GetCount(), 0);
    EXPECT_EQ(m_room.m_InstanceElementLookup.GetCount(), 0);
    m_room.RemoveMarked();
    EXPECT_EQ(m_room.m_Active.m_Count, 0);
}

TEST_F(LayerManager, AnInstanceIdWhoseElementIsBoundIsNotAddedTwice)
{
    const int obj = MakeObject();
    CLayer* one = CLayerManager::AddLayer(&m_room, 0, "one");
    CLayer* two = CLayerManager::AddLayer(&m_room, 1, "two");
    CInstance* a = m_room.AddInstance(0, 0, one, obj);
    // Shares the id of an instance in the room but is never added to the room, so the test deletes
    // it itself.
    auto* twin = new CInstance(0, 0, a->i_id, obj, false);

    testing::internal::CaptureStdout();
    // The id already has an element, and that element is bound to another instance. The call
    // therefore prints the message and leaves both layers and the twin as they were.
    CLayerManager::AddInstanceToLayer(&m_room, two, twin);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Attempting to add instance " + std::to_string(a->i_id) + " multiple times to a layer");
    EXPECT_FALSE(twin->i_onlayer);
    EXPECT_EQ(Elements(one), "1");
    EXPECT_EQ(Elements(two), "");
    delete twin;
}

TEST_F(LayerManager, ADeletedInstanceLeavesItsElementWhateverItsLayerIdSays)
{
    const int obj = MakeObject();
    CLayer* layer = CLayerManager::AddLayer(&m_room, 0, "l");
    CInstance* a = m_room.AddInstance(0, 0, layer, obj);
    a->i_layerid = 999; // as taking another instance's state does

    // No layer has id 999, so the element must be found through the instance id and not through
    // i_layerid.
    m_room.DeleteInstance(a);
    EXPECT_EQ(Elements(layer), "");
    m_room.UpdateLayers(); // would meet the deleted instance through a bound element
    EXPECT_EQ(m_room.m_InstanceElementLookup.GetCount(), 0);
}

TEST_F(LayerManager, AnInstanceTakesTheElementWaitingForItWhereItStands)
{
    const int obj = MakeObject();
    g_isTolvar = false;
    CInstance* a = m_room.AddInstance(0, 0, obj);
    g_isTolvar = true;
    CLayer* waiting = CLayerManager::AddLayer(&m_room, 0, "waiting");
    CLayer* asked = CLayerManager::AddLayer(&m_room, 1, "asked");
    CLayerInstanceElement* e = CLayerManager::GetNewInstanceElement();
    // The element names the instance by id but is not bound to it, which is what lets the instance
    // claim it below.
    e->m_instanceID = a->i_id;
    CLayerManager::AddNewElement(&m_room, waiting, e, false);

    // The instance asks for one layer, but an element with its id waits on another. That element
    // is bound in place, and no second one is made on the layer asked for.
    CLayerManager::AddInstanceToLayer(&m_room, asked, a);
    EXPECT_EQ(e->m_pInstance, a);
    EXPECT_EQ(a->i_layerid, waiting->m_id) << "the layer id names the element's layer";
    EXPECT_EQ(Elements(asked), "");
    testing::internal::CaptureStdout();
    // Deletion follows the element to its real layer, with nothing printed on the way.
    m_room.DeleteInstance(a);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Elements(waiting), "");
}

TEST_F(LayerManager, MovingAnElementTakesItsInstanceAlong)
{
    const int obj = MakeObject();
    CLayer* from = CLayerManager::AddLayer(&m_room, 0, "from");
    CLayer* to = CLayerManager::AddLayer(&m_room, 1, "to");
    // Gives the target layer an element to stand before or behind. The listing shows elements
    // other than instances as "k" and their kind.
    CLayerManager::AddNewElement(&m_room, to, CLayerManager::GetNewSpriteElement(), false);
    CInstance* a = m_room.AddInstance(0, 0, from, obj);
    // Set directly so that the element stays where it is until MoveElement reads the flag.
    a->i_deactivated = true;
    // Find returns a pointer to the stored entry, hence the dereference. The instance was put on a
    // layer just above, so the entry exists.
    CLayerElementBase* e = *m_room.m_InstanceElementLookup.Find(a->i_id);

    CLayerManager::MoveElement(&m_room, e, to);
    EXPECT_EQ(a->i_layerid, to->m_id);
    EXPECT_EQ(Elements(to), "k4 1*") << "a deactivated instance's element goes to the tail";
    EXPECT_EQ(Elements(from), "");
    EXPECT_EQ(CLayerManager::GetLayerIDForInstance(&m_room, a->i_id), to->m_id);
}

} // namespace
