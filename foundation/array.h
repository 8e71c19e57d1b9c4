// The growable arrays every list of the program lives in: efcArray (one
// contiguous block with a fixed growth rule), efcArraySort (sorted, unique)
// and efcPtArray (owns the objects its pointers reach).
//
// Elements are moved between and within blocks as raw bytes, never by their
// copy or move constructors. So every element type must survive being
// relocated bitwise: plain numbers, pointers, plain records, CString (one
// pointer into a shared block) and records made of these. Types that are not
// trivially copyable declare that they are relocatable with
// EFC_DECLARE_RELOCATABLE(Type); the array refuses to compile for any other.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "foundation/cstring.h"
#include "foundation/geometry.h"

// Whether a type survives a raw byte move (old bytes then simply forgotten).
template <typename T>
struct efcIsRelocatable : std::bool_constant<std::is_trivially_copyable_v<T>> {};

// At global scope, after the type is complete.
#define EFC_DECLARE_RELOCATABLE(Type) \
  template <>                         \
  struct efcIsRelocatable<Type> : std::true_type {}

// A CString is one pointer; its block does not know where the handle lives.
EFC_DECLARE_RELOCATABLE(CString);

template <typename T, typename ARG>
class efcArray {
  static_assert(efcIsRelocatable<T>::value,
                "efcArray moves elements as raw bytes: declare the type with EFC_DECLARE_RELOCATABLE "
                "only if it holds no pointer to itself");

 public:
  efcArray() = default;
  // The destructor is not virtual on purpose: arrays are held by their exact
  // type, and it destroys elements as its own type does (efcPtArray deletes
  // its objects in its own destructor first).
  ~efcArray() {
    if (m_pData) {
      DestroyRange(m_pData, m_nSize);
      std::free(m_pData);
    }
  }
  efcArray(const efcArray&) = delete;
  efcArray& operator=(const efcArray&) = delete;

  // Destroys count elements in place; the slots stay allocated.
  virtual void DestructElements(T* elements, int32_t count) { DestroyRange(elements, count); }

  int32_t GetSize() const { return m_nSize; }
  int32_t GetCapacity() const { return m_nMaxSize; }
  int32_t GetGrowBy() const { return m_nGrowBy; }
  T* GetData() { return m_pData; }
  const T* GetData() const { return m_pData; }
  // No bounds check: callers index 0 .. size - 1 themselves.
  T& operator[](int32_t i) { return m_pData[i]; }
  const T& operator[](int32_t i) const { return m_pData[i]; }
  T& GetAt(int32_t i) { return m_pData[i]; }
  const T& GetAt(int32_t i) const { return m_pData[i]; }
  T* begin() { return m_pData; }
  T* end() { return m_pData + m_nSize; }
  const T* begin() const { return m_pData; }
  const T* end() const { return m_pData + m_nSize; }

  // Sets the size to n; growBy -1 keeps the grow step. Size 0 frees the
  // block; shrinking keeps the capacity; the first block is exactly n.
  void SetSize(int32_t n, int32_t growBy = -1) {
    if (growBy != -1) m_nGrowBy = growBy;
    if (n <= 0) {
      if (m_pData) {
        DestructElements(m_pData, m_nSize);
        std::free(m_pData);
        m_pData = nullptr;
      }
      m_nSize = m_nMaxSize = 0;
      return;
    }
    if (!m_pData) {
      m_pData = Allocate(n);
      ConstructRange(m_pData, n);
      m_nSize = m_nMaxSize = n;
      return;
    }
    if (n <= m_nMaxSize) {
      if (n > m_nSize) {
        ConstructRange(m_pData + m_nSize, n - m_nSize);
      } else if (n < m_nSize) {
        DestructElements(m_pData + n, m_nSize - n);
      }
      m_nSize = n;
      return;
    }
    int32_t step = m_nGrowBy;
    if (step == 0) {
      // One eighth of the size: geometric growth up to 8192 elements, and
      // never more than 1024 spare slots unless the user asks for them.
      step = m_nSize / 8;
      if (step < 4) step = 4;
      if (step > 1024) step = 1024;
    }
    int64_t wanted = static_cast<int64_t>(m_nMaxSize) + step;
    int32_t capacity = n > wanted ? n : static_cast<int32_t>(wanted);
    T* block = Allocate(capacity);
    // The casts to void* silence -Wclass-memaccess on purpose: every element
    // type here is relocatable (checked by the static_assert above).
    std::memcpy(static_cast<void*>(block), static_cast<const void*>(m_pData), sizeof(T) * m_nSize);
    ConstructRange(block + m_nSize, n - m_nSize);
    std::free(m_pData);
    m_pData = block;
    m_nSize = n;
    m_nMaxSize = capacity;
  }

  void SetAtGrow(int32_t i, ARG value) {
    if (i >= m_nSize) {
      if (PointsInside(value)) {
        T copy(value);
        SetSize(i + 1);
        m_pData[i] = copy;
        return;
      }
      SetSize(i + 1);
    }
    m_pData[i] = value;
  }

  // Appends at the end; answers the new element's index.
  int32_t Add(ARG value) {
    int32_t i = m_nSize;
    SetAtGrow(i, value);
    return i;
  }

  // Inserts count copies of value before i; i at or past the end grows the
  // array to i + count (the gap is constructed), even for count 0.
  void InsertAt(int32_t i, ARG value, int32_t count = 1) {
    if (PointsInside(value)) {
      // The value lives in this array's block, which may move or shift.
      T copy(value);
      InsertCopies(i, copy, count);
    } else {
      InsertCopies(i, value, count);
    }
  }

  void RemoveAt(int32_t i, int32_t count = 1) {
    if (count <= 0) return;
    DestructElements(m_pData + i, count);
    int32_t after = m_nSize - (i + count);
    if (after > 0) {
      std::memmove(static_cast<void*>(m_pData + i), static_cast<const void*>(m_pData + i + count),
                   sizeof(T) * after);
    }
    m_nSize -= count;
  }

  void Copy(const efcArray& source) {
    if (&source == this) return;
    SetSize(source.m_nSize);
    for (int32_t k = 0; k < source.m_nSize; ++k) m_pData[k] = source.m_pData[k];
  }

  // A copy of count source elements from start (count -1: to the end).
  void Copy(const efcArray& source, int32_t start, int32_t count) {
    if (count == 0 || &source == this) return;
    if (start >= source.m_nSize) return;
    if (start < 0) start = 0;
    if (count < 0 || count > source.m_nSize - start) count = source.m_nSize - start;
    SetSize(count);
    for (int32_t k = 0; k < count; ++k) m_pData[k] = source.m_pData[start + k];
  }

  // Appends the source's elements; answers the index of the first of them.
  int32_t Append(const efcArray& source) {
    int32_t old = m_nSize;
    if (&source == this) {
      // Copy first: growing may move the block the source elements live in.
      int32_t n = m_nSize;
      SetSize(old + n);
      for (int32_t k = 0; k < n; ++k) m_pData[old + k] = m_pData[k];
      return old;
    }
    SetSize(old + source.m_nSize);
    for (int32_t k = 0; k < source.m_nSize; ++k) m_pData[old + k] = source.m_pData[k];
    return old;
  }

  int32_t Find(ARG value) const {
    for (int32_t k = 0; k < m_nSize; ++k) {
      if (m_pData[k] == value) return k;
    }
    return -1;
  }

  // Not stable (the C library's qsort).
  void Sort(int (*compare)(const void*, const void*)) {
    if (m_nSize > 1) std::qsort(static_cast<void*>(m_pData), m_nSize, sizeof(T), compare);
  }

  // Public as the program reads them directly.
  T* m_pData = nullptr;
  int32_t m_nSize = 0;
  int32_t m_nMaxSize = 0;
  int32_t m_nGrowBy = 0;

 protected:
  static void DestroyRange(T* elements, int32_t count) {
    if constexpr (!std::is_trivially_destructible_v<T>) std::destroy_n(elements, count);
    (void)elements;
    (void)count;
  }

  // Zero bytes first, then the element's own constructor where it has one
  // (a CString slot becomes the shared empty string).
  static void ConstructRange(T* elements, int32_t count) {
    if (count <= 0) return;
    std::memset(static_cast<void*>(elements), 0, sizeof(T) * count);
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
      for (int32_t k = 0; k < count; ++k) ::new (static_cast<void*>(elements + k)) T();
    }
  }

 private:
  static T* Allocate(int32_t n) {
    void* block = std::malloc(sizeof(T) * static_cast<size_t>(n));
    // No recovery from exhausted memory here: stop rather than write through null.
    if (!block) std::abort();
    return static_cast<T*>(block);
  }

  bool PointsInside(const T& value) const {
    auto* p = reinterpret_cast<const char*>(&value);
    auto* first = reinterpret_cast<const char*>(m_pData);
    return m_pData && p >= first && p < first + sizeof(T) * m_nMaxSize;
  }

  void InsertCopies(int32_t i, const T& value, int32_t count) {
    if (i >= m_nSize) {
      SetSize(i + count);
    } else {
      if (count <= 0) return;
      int32_t old = m_nSize;
      SetSize(old + count);
      DestructElements(m_pData + old, count);
      std::memmove(static_cast<void*>(m_pData + i + count), static_cast<const void*>(m_pData + i),
                   sizeof(T) * (old - i));
      ConstructRange(m_pData + i, count);
    }
    for (int32_t k = 0; k < count; ++k) m_pData[i + k] = value;
  }
};

// Ascending, unique elements under T's own comparison.
template <typename T, typename ARG>
class efcArraySort : public efcArray<T, ARG> {
 public:
  int32_t Find(ARG value) const {
    int32_t lo = 0;
    int32_t hi = this->m_nSize;
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      if (value < this->m_pData[mid]) {
        hi = mid;
      } else if (this->m_pData[mid] < value) {
        lo = mid + 1;
      } else {
        return mid;
      }
    }
    return -1;
  }

  // Inserts at the ordered place unless an equal element is present;
  // answers the element's index either way.
  int32_t Add(ARG value) {
    int32_t found = Find(value);
    if (found >= 0) return found;
    int32_t lo = 0;
    int32_t hi = this->m_nSize;
    while (lo < hi) {
      int32_t mid = lo + (hi - lo) / 2;
      if (value < this->m_pData[mid]) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    this->InsertAt(lo, value, 1);
    return lo;
  }
};

// Owns the objects its elements point to: removing or shrinking deletes
// them, and so does its destructor.
template <typename T>
class efcPtArray : public efcArray<T*, T*> {
 public:
  efcPtArray() = default;
  ~efcPtArray() {
    if (this->m_pData) DeleteObjects(this->m_pData, this->m_nSize);
  }

  void DestructElements(T** elements, int32_t count) override { DeleteObjects(elements, count); }

 private:
  static void DeleteObjects(T** elements, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
      delete elements[k];
      elements[k] = nullptr;
    }
  }
};
