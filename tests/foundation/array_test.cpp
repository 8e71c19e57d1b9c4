// efcArray and its two derived templates: the growth rule, construction and
// destruction of slots, the moving operations and ownership.
#include "foundation/array.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Counts live objects, so a test sees every construction and deletion.
struct Counted {
  // Shared by every test that counts, so each such test sets it to 0 before building objects and
  // reads it afterwards.
  static int live;
  int value;
  explicit Counted(int v = 0) : value(v) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

// A record with a string and a field its constructor sets.
struct SItem {
  CString text;
  // The initializer gives -1 rather than 0, so a slot that was really constructed can be told
  // apart from one that was only zero-filled.
  int32_t type = -1;
};

// Copies the elements through begin() and end() into a vector, so EXPECT_EQ can compare whole
// contents and print them when they differ.
std::vector<int> Values(const efcArray<int, int>& a) { return std::vector<int>(a.begin(), a.end()); }

}  // namespace

EFC_DECLARE_RELOCATABLE(SItem);

namespace {

// The step depends on the current size. At 10 the step is 4, so 11 gives 14. At 40 the step is 5,
// so 41 gives 45. At 800 the step is 100, so 801 gives 900. Above that the step stays at 1024, so
// 9001 gives 10024. A request larger than size plus step is taken as it is: 100 gives 100.
TEST(efcArrayGrowth, AutomaticStepTable) {
  struct Case {
    const char* name;
    int32_t size;       // filled to this size and capacity first
    int32_t request;    // then SetSize(request)
    int32_t capacity;   // expected capacity afterwards
  } cases[] = {
      {"size 10 needs one more", 10, 11, 14},
      {"a large request wins over the step", 10, 100, 100},
      {"size 39 grows by 4", 39, 40, 43},
      {"size 40 grows by 5", 40, 41, 45},
      {"size 800 grows by 100", 800, 801, 900},
      {"steps stop at 1024", 9000, 9001, 10024},
  };
  for (const Case& c : cases) {
    efcArray<int, int> a;
    a.SetSize(c.size);
    ASSERT_EQ(a.GetCapacity(), c.size) << c.name << ": the first block is exact";
    a.SetSize(c.request);
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.name;
    EXPECT_EQ(a.GetSize(), c.request) << c.name;
  }
}

// SetAtGrow past the end grows like SetSize(11), so capacity is 14. With an explicit step of 50,
// growing from 3 to 4 reserves 3 + 50 = 53. A step of -1 leaves the stored 50 in place.
TEST(efcArrayGrowth, SetAtGrowAndGrowStep) {
  efcArray<int, int> a;
  a.SetSize(10);
  a.SetAtGrow(10, 7);
  EXPECT_EQ(a.GetCapacity(), 14);
  EXPECT_EQ(a[10], 7);

  efcArray<int, int> b;
  b.SetSize(3, 50);
  b.SetSize(4);
  EXPECT_EQ(b.GetCapacity(), 53);
  EXPECT_EQ(b.GetGrowBy(), 50);
  b.SetSize(2, -1);
  EXPECT_EQ(b.GetGrowBy(), 50);
}

TEST(efcArrayGrowth, ShrinkKeepsTheBlockAndSizeZeroFreesIt) {
  efcArray<int, int> a;
  a.SetSize(0);
  EXPECT_EQ(a.GetData(), nullptr);
  a.SetSize(8);
  int* block = a.GetData();
  a.SetSize(3);
  EXPECT_EQ(a.GetData(), block);
  EXPECT_EQ(a.GetCapacity(), 8);
  // The old block is reused here, so slots 3 to 7 are constructed again rather than kept.
  a.SetSize(8);  // within capacity: only the new slots are constructed
  EXPECT_EQ(a.GetData(), block);
  a.SetSize(0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(efcArraySlots, NewSlotsAreZeroEmptyStringsOrConstructed) {
  efcArray<int, int> ints;
  ints.SetSize(4);
  ints[3] = 9;
  ints.SetSize(2);
  // Shrinking and then growing again inside the same block must not bring back the old 9 in slot
  // 3.
  ints.SetSize(4);  // a slot that held 9 before comes back as 0
  EXPECT_EQ(Values(ints), (std::vector<int>{0, 0, 0, 0}));

  efcArray<CString, const CString&> strings;
  strings.SetAtGrow(5, CString(L"last"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(strings[i].IsSharedEmpty()) << i;
  EXPECT_EQ(strings[5], CString(L"last"));

  efcArray<SItem, SItem&> items;
  items.SetSize(2);
  EXPECT_EQ(items[1].type, -1);
  EXPECT_TRUE(items[1].text.IsSharedEmpty());

  efcArray<Counted*, Counted*> pointers;
  pointers.SetSize(3);
  EXPECT_EQ(pointers[2], nullptr);
}

// The local value plus three slots gives a count of 4. Each slot that is removed or cut releases
// one reference. Leaving the block releases the last slot and brings the count back to 1.
TEST(efcArraySlots, StringsAreReleasedWhenRemovedOrCut) {
  CString value(L"shared");
  {
    efcArray<CString, const CString&> a;
    a.InsertAt(0, value, 3);  // three slots share the value's block
    EXPECT_EQ(value.GetRefCount(), 4);
    a.RemoveAt(1);
    EXPECT_EQ(value.GetRefCount(), 3);
    a.SetSize(1);
    EXPECT_EQ(value.GetRefCount(), 2);
    // Growing moves the survivors as bytes: no count changes.
    a.SetSize(100);
    EXPECT_EQ(value.GetRefCount(), 2);
    EXPECT_EQ(a.Find(CString(L"shared")), 0);
    EXPECT_EQ(a.Find(CString(L"other")), -1);
  }
  EXPECT_EQ(value.GetRefCount(), 1);
}

TEST(efcArrayInsert, MiddleKeepsOrderAndPastEndLeavesAGap) {
  efcArray<int, int> a;
  for (int v : {1, 2, 3, 4}) a.Add(v);
  // Inserts two copies of 9 at index 2 and moves 3 and 4 up behind them.
  a.InsertAt(2, 9, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 9, 9, 3, 4}));

  // Size 6 and index 8, so slots 6 and 7 are filled with zeros before the 5.
  a.InsertAt(8, 5);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 9, 9, 3, 4, 0, 0, 5}));

  a.InsertAt(11, 7, 0);  // count 0 still grows to the index
  EXPECT_EQ(a.GetSize(), 11);

  a.InsertAt(0, 6);
  EXPECT_EQ(a[0], 6);
  EXPECT_EQ(a[1], 1);
}

TEST(efcArrayInsert, ValueTakenFromTheArrayItself) {
  // The block moves while the copies are made: the value must not dangle.
  efcArray<CString, const CString&> a;
  a.Add(CString(L"first"));
  // Filling to capacity forces the insert of 20 copies to move the block while it still reads
  // a[0], which is a reference into that block.
  a.SetSize(a.GetCapacity());
  a.InsertAt(0, a[0], 20);
  EXPECT_EQ(a.GetSize(), 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(a[i], CString(L"first")) << i;

  efcArray<int, int&> b;
  b.SetSize(1);
  b[0] = 42;
  b.SetAtGrow(40, b[0]);
  EXPECT_EQ(b[40], 42);
}

TEST(efcArrayRemove, ClosesTheGapAndKeepsCapacity) {
  efcArray<int, int> a;
  for (int v : {1, 2, 3, 4, 5}) a.Add(v);
  int32_t capacity = a.GetCapacity();
  // Removes the two elements at indices 1 and 2, the values 2 and 3.
  a.RemoveAt(1, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 4, 5}));
  a.RemoveAt(2);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 4}));
  EXPECT_EQ(a.GetCapacity(), capacity);
}

// Copy replaces the target's contents. An empty or out-of-range request leaves {7} as it was. A
// negative start counts from 0 without shortening the count. A count of -1 means up to the end,
// and a count past the end is cut.
TEST(efcArrayCopy, WholeAndRangeRules) {
  efcArray<int, int> source;
  for (int v : {10, 20, 30, 40, 50}) source.Add(v);

  struct Case {
    const char* name;
    int32_t start, count;
    std::vector<int> expected;
  } cases[] = {
      {"count 0 leaves it", 0, 0, {7}},
      {"start at the end leaves it", 5, 2, {7}},
      {"start past the end leaves it", 9, -1, {7}},
      {"negative start from 0", -3, 2, {10, 20}},
      {"count -1 to the end", 3, -1, {40, 50}},
      {"count past the end is cut", 2, 99, {30, 40, 50}},
      {"replaces, not appends", 1, 1, {20}},
  };
  for (const Case& c : cases) {
    efcArray<int, int> target;
    target.Add(7);
    target.Copy(source, c.start, c.count);
    EXPECT_EQ(Values(target), c.expected) << c.name;
  }

  efcArray<int, int> whole;
  whole.Copy(source);
  EXPECT_EQ(Values(whole), Values(source));
  // Copying an array onto itself, whole or as a range, is expected to leave it unchanged.
  whole.Copy(whole);
  whole.Copy(whole, 1, 2);
  EXPECT_EQ(Values(whole), Values(source));
}

TEST(efcArrayAppend, AnswersTheFirstNewIndex) {
  efcArray<int, int> a;
  efcArray<int, int> b;
  a.Add(1);
  b.Add(2);
  b.Add(3);
  EXPECT_EQ(a.Append(b), 1);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3}));
  // Appending the array to itself copies its three elements once and answers 3, the first index of
  // the copies.
  EXPECT_EQ(a.Append(a), 3);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(efcArraySort, QsortWithACallersCompare) {
  efcArray<int, int> a;
  for (int v : {5, -1, 3, 3, 0}) a.Add(v);
  a.Sort([](const void* x, const void* y) {
    int l = *static_cast<const int*>(x);
    int r = *static_cast<const int*>(y);
    // Yields -1, 0 or 1 with no subtraction, so large values cannot overflow the result.
    return (l > r) - (l < r);
  });
  EXPECT_EQ(Values(a), (std::vector<int>{-1, 0, 3, 3, 5}));
}

TEST(efcArraySorted, AddKeepsOrderAndIgnoresDuplicates) {
  efcArraySort<int, int> a;
  // The second 3 is dropped, which leaves four sorted elements, and Find answers 3's index, which
  // is 2.
  for (int v : {5, 1, 3, 3, -2}) a.Add(v);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{-2, 1, 3, 5}));
  EXPECT_EQ(a.Find(3), 2);
  EXPECT_EQ(a.Find(4), -1);

  efcArraySort<unsigned long, unsigned long> u;
  // 0xFFFFFFFF has to sort after 1, so the order is unsigned and not a signed comparison.
  u.Add(0xFFFFFFFFul);
  u.Add(1);
  EXPECT_EQ(u[0], 1ul);
  EXPECT_EQ(u[1], 0xFFFFFFFFul);

  efcArraySort<int, int> empty;
  EXPECT_EQ(empty.Find(1), -1);
}

TEST(efcPtArray, OwnsItsObjects) {
  Counted::live = 0;
  {
    efcPtArray<Counted> a;
    for (int i = 0; i < 5; ++i) a.Add(new Counted(i));
    a.SetAtGrow(6, new Counted(6));  // slot 5 stays null and is skipped
    EXPECT_EQ(Counted::live, 6);
    // Deletes the objects 0 and 1, so 4 remain. The object with value 2 moves to slot 0.
    a.RemoveAt(0, 2);
    EXPECT_EQ(Counted::live, 4);
    EXPECT_EQ(a[0]->value, 2);
    // Cutting to 2 deletes the objects with values 4 and 6 and skips the null slot, so 2 remain.
    a.SetSize(2);
    EXPECT_EQ(Counted::live, 2);
    a.InsertAt(1, new Counted(9));
    EXPECT_EQ(Counted::live, 3);
  }
  EXPECT_EQ(Counted::live, 0);

  {
    efcPtArray<Counted> b;
    b.Add(new Counted(1));
    // Cutting to zero deletes the owned object at once, before the array goes out of scope.
    b.SetSize(0);
    EXPECT_EQ(Counted::live, 0);
  }
}

TEST(efcArrayPointers, PlainPointerArraysNeverDelete) {
  Counted::live = 0;
  // A stack object, which the array must never delete. Counted::live staying at 1 shows it never
  // did.
  Counted object(1);
  {
    efcArray<Counted*, Counted*> a;
    a.Add(&object);
    a.RemoveAt(0);
    a.Add(&object);
  }
  EXPECT_EQ(Counted::live, 1);
}

}  // namespace
