// The objects a reader makes in the slots of one block behave as objects made one by one on the heap:
// each is deleted on its own, in any order and on any thread, and the block is held exactly as long as
// its storage or any of its objects is, so that an object that outlives its document (or its
// storage) never points into memory given back. The sanitizer build sees a block below 1 MB as heap
// memory and each slot as memory only while an object lives in it, so a block given back too early
// is also a use after free there.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/SectionStorage.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using modelstorage::BlocksInUse;
using modelstorage::CSectionStorage;

struct Probe : modelstorage::CSectionObject {
    explicit Probe(int value, bool fail = false) {
        if (fail)
            throw std::runtime_error("refused");
        values.fill(value);
    }
    bool Holds(int value) const {
        for (const int v : values)
            if (v != value)
                return false;
        return true;
    }
    std::array<int, 10> values{};
};

struct LifetimeCase {
    const char* name;
    size_t room;
    std::vector<size_t> made;  // slots made, in this order
    size_t deletedBefore;      // how many of them (the first ones) go while the storage is held
    bool lastFirst;            // the rest go last made first
};

const LifetimeCase kLifetimes[] = {
    {"NoneMade", 4, {}, 0, false},
    {"AllMadeAllDeletedBefore", 4, {0, 1, 2, 3}, 4, false},
    {"AllMadeNoneDeletedBefore", 4, {3, 2, 1, 0}, 0, false},
    {"SomeMadeSomeDeletedBefore", 8, {5, 0, 7, 2}, 1, true},
    {"OneOfMany", 1000, {999}, 0, false},
    // Above 1 MB the block is a mapping of its own.
    {"LargeBlock", 30000, {0, 12345, 29999}, 1, true},
};

void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }

class SectionStorageLifetime : public testing::TestWithParam<LifetimeCase> {};

TEST_P(SectionStorageLifetime, BlockGoesWithTheLastOfStorageAndObjects) {
    const LifetimeCase& c = GetParam();
    const size_t before = BlocksInUse();
    std::vector<std::unique_ptr<Probe>> objects;
    {
        CSectionStorage storage(c.room, sizeof(Probe));
        EXPECT_EQ(BlocksInUse(), before + 1);
        for (const size_t slot : c.made)
            objects.emplace_back(new (storage, slot) Probe(static_cast<int>(slot) + 1));
        for (size_t k = 0; k < c.deletedBefore; ++k) objects[k].reset();
        EXPECT_EQ(BlocksInUse(), before + 1);
    }
    const size_t left = c.made.size() - c.deletedBefore;
    for (size_t k = 0; k < left; ++k) {
        EXPECT_EQ(BlocksInUse(), before + 1) << "with " << left - k << " objects left";
        const size_t at = c.lastFirst ? c.made.size() - 1 - k : c.deletedBefore + k;
        ASSERT_TRUE(objects[at]);
        EXPECT_TRUE(objects[at]->Holds(static_cast<int>(c.made[at]) + 1));
        objects[at].reset();
    }
    EXPECT_EQ(BlocksInUse(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionStorageLifetime, testing::ValuesIn(kLifetimes),
                         [](const auto& info) { return std::string(info.param.name); });

// A slot outside the room, a slot taken twice and an object larger than a slot get the heap; a
// constructor that throws leaves its slot free for the next object.
TEST(SectionStorage, WhatNoSlotHoldsGoesToTheHeap) {
    struct Larger : Probe {
        Larger() : Probe(7) {}
        std::array<double, 8> more{};
    };
    const size_t before = BlocksInUse();
    std::unique_ptr<Probe> outside, first, again, afterFailure;
    std::unique_ptr<Larger> larger;
    {
        CSectionStorage storage(3, sizeof(Probe));
        outside.reset(new (storage, 3) Probe(1));
        first.reset(new (storage, 0) Probe(2));
        again.reset(new (storage, 0) Probe(3));
        larger.reset(new (storage, 1) Larger());
        EXPECT_THROW((void)new (storage, 2) Probe(4, true), std::runtime_error);
        afterFailure.reset(new (storage, 2) Probe(5));
    }
    // first and afterFailure hold the block, the others do not.
    first.reset();
    outside.reset();
    again.reset();
    larger.reset();
    EXPECT_EQ(BlocksInUse(), before + 1);
    EXPECT_TRUE(afterFailure->Holds(5));
    afterFailure.reset();
    EXPECT_EQ(BlocksInUse(), before);
}

// The objects of one block deleted on several threads at once: the block goes once, after the last.
TEST(SectionStorage, ObjectsDeletedOnSeveralThreads) {
    constexpr size_t kThreads = 4, kEach = 2000;
    const size_t before = BlocksInUse();
    std::vector<std::vector<std::unique_ptr<Probe>>> shares(kThreads);
    {
        CSectionStorage storage(kThreads * kEach, sizeof(Probe));
        for (size_t slot = 0; slot < kThreads * kEach; ++slot)
            shares[slot % kThreads].emplace_back(new (storage, slot) Probe(static_cast<int>(slot)));
    }
    std::vector<std::thread> threads;
    for (auto& share : shares) threads.emplace_back([&share] { share.clear(); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(BlocksInUse(), before);
}

// A read document's nodes and elements are its lists' own: one taken out of them outlives the document
// with its values, and the document gives back every block once all are gone.
TEST(SectionStorage, ObjectsOfAReadDocumentOutliveIt) {
    using namespace modeltest;
    const size_t before = BlocksInUse();
    auto doc = std::make_unique<COndriselDoc>();
    ASSERT_TRUE(doc->ReadFile((fs::path(QUORL_EXAMPLES) / "placa.tkq").string()));
    EXPECT_EQ(BlocksInUse(), before + 2);
    std::unique_ptr<CNode> node = std::move(doc->m_Nodes.front());
    std::unique_ptr<CMeshElement> element = std::move(doc->m_Elements.back());
    const int nodeNumber = node->GetNumber();
    const double x = node->m_dX;
    const int elementNumber = element->GetNumber();
    doc->m_Nodes.pop_front();
    doc->m_Elements.pop_back();
    doc.reset();
    EXPECT_EQ(BlocksInUse(), before + 2);
    EXPECT_EQ(node->GetNumber(), nodeNumber);
    EXPECT_EQ(node->m_dX, x);
    EXPECT_EQ(element->GetNumber(), elementNumber);
    node.reset();
    EXPECT_EQ(BlocksInUse(), before + 1);
    element.reset();
    EXPECT_EQ(BlocksInUse(), before);
}

}  // namespace
