// NodePool: the memory of element nodes, of the display boxes built from
// them, and of the strings they hold.
//
// A document tree is made of tens of thousands of nodes and boxes of a few
// sizes and of the texts of their attributes and text runs (Str), made in
// document order and mostly freed together. The pool keeps slabs of
// blocks of one size each and hands out the free block with the lowest
// address: making and freeing a node is a few instructions, and a tree lies
// in memory in the order it was made, also when it reuses the blocks of
// trees freed before it, so walking it in document order reads memory in
// order, whatever the pool went through. Slabs are cut from arenas of huge
// pages and kept for the life of the process; blocks larger than 512 bytes
// come from the heap.
//
// Any thread may take and give blocks (one lock): element nodes are made on
// the user-interface thread only (ElemBase.h), strings on any thread. Builds
// with the address sanitizer use the heap instead, so that it sees every
// block.
//
// Out of memory ends the program with a message: no caller could go on.
#ifndef QLM_TEZ_BASE_NODEPOOL_H
#define QLM_TEZ_BASE_NODEPOOL_H

#include <cstddef>

struct NodePool {
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size);
    // Bytes handed out and not yet freed, strings included (for measurements).
    static long long BytesInUse();
};

#endif
