#pragma once
// The engine's one list: a doubly linked list of element pointers. Every table, text list,
// column and log of the engine is one of these. The list never copies or destroys an
// element; whoever made the element deletes it, or keeps it in a TOwningList (OwningList.h).

#include <cstdint>

template <class T>
struct TNode
{
    TNode *m_next = nullptr;
    TNode *m_prev = nullptr;
    T *m_element = nullptr;
};

template <class T>
class TSafeList
{
public:
    using Position = TNode<T> *;

    TSafeList() = default;
    TSafeList(const TSafeList &) = delete;
    TSafeList &operator=(const TSafeList &) = delete;
    virtual ~TSafeList() { RemoveAll(); }

    Position AddHead(T *element) { return InsertBefore(m_head, element); }
    Position AddTail(T *element) { return InsertAfter(m_tail, element); }

    // Without a position these act as AddHead and AddTail.
    Position InsertBefore(Position pos, T *element)
    {
        if (!pos)
            pos = m_head;
        Position node = new TNode<T>{pos, pos ? pos->m_prev : m_tail, element};
        Link(node);
        return node;
    }

    Position InsertAfter(Position pos, T *element)
    {
        if (!pos)
            pos = m_tail;
        Position node = new TNode<T>{pos ? pos->m_next : m_head, pos, element};
        Link(node);
        return node;
    }

    void RemoveAt(Position pos)
    {
        if (!pos)
            return;
        (pos->m_prev ? pos->m_prev->m_next : m_head) = pos->m_next;
        (pos->m_next ? pos->m_next->m_prev : m_tail) = pos->m_prev;
        delete pos;
        --m_count;
    }

    Position Find(const T *element, Position start = nullptr) const
    {
        for (Position pos = start ? start : m_head; pos; pos = pos->m_next)
            if (pos->m_element == element)
                return pos;
        return nullptr;
    }

    void FindRemove(const T *element) { RemoveAt(Find(element)); }

    Position GetHeadPosition() const { return m_head; }
    Position GetTailPosition() const { return m_tail; }
    T *GetHead() const { return m_head ? m_head->m_element : nullptr; }
    T *GetTail() const { return m_tail ? m_tail->m_element : nullptr; }

    T *GetNext(Position &pos) const
    {
        T *element = pos->m_element;
        pos = pos->m_next;
        return element;
    }

    T *GetPrev(Position &pos) const
    {
        T *element = pos->m_element;
        pos = pos->m_prev;
        return element;
    }

    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    void AppendList(const TSafeList &other)
    {
        for (Position pos = other.m_head; pos; pos = pos->m_next)
            AddTail(pos->m_element);
    }

    void RemoveAll()
    {
        while (m_head) {
            Position next = m_head->m_next;
            delete m_head;
            m_head = next;
        }
        m_tail = nullptr;
        m_count = 0;
    }

private:
    // The node already points at its neighbours; make them (or the ends) point back.
    void Link(Position node)
    {
        (node->m_prev ? node->m_prev->m_next : m_head) = node;
        (node->m_next ? node->m_next->m_prev : m_tail) = node;
        ++m_count;
    }

    Position m_head = nullptr;
    Position m_tail = nullptr;
    int32_t m_count = 0;
};
