#pragma once
// The busy pointer for the length of a scope: shown on construction, taken down on
// destruction, so an exception or an early return cannot leave it up.
//
//     {
//         BusyCursor busy;
//         session_.SaveDataFileAs(path);
//     }  // the normal pointer is back
//
// Release() takes it down before the end of the scope (once; the destructor then does nothing).

namespace quillary::ui {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void Release();

private:
    bool shown_ = true;
};

}  // namespace quillary::ui
