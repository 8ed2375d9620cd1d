#pragma once
// A short ordered list of pointers whose first N live in place: most owners hold one
// or two, and then the list allocates nothing.
#include <cstddef>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class InlineList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* operator[](std::size_t i) const { return i < N ? first_[i] : rest_[i - N]; }

    void push_back(T* p) {
        if (size_ < N)
            first_[size_] = p;
        else
            rest_.push_back(p);
        ++size_;
    }
    // Removes the first p, keeping the others in order.
    void erase(const T* p) {
        std::size_t i = 0;
        while (i < size_ && (*this)[i] != p) ++i;
        if (i == size_) return;
        for (; i + 1 < size_; ++i) Set(i, (*this)[i + 1]);
        --size_;
        if (size_ >= N) rest_.pop_back();
    }

private:
    void Set(std::size_t i, T* p) {
        if (i < N)
            first_[i] = p;
        else
            rest_[i - N] = p;
    }

    T* first_[N] = {};
    std::vector<T*> rest_;
    std::size_t size_ = 0;
};

}  // namespace engine
