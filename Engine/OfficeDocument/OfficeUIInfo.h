#pragma once

// What a caller hands to a reader or a writer: the password with which the
// reader decrypts and the writer encrypts, a progress counter, and whether a
// successful save marks the document clean. The per-kind subclasses add
// their own options.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class OfficeUIInfo : public Object {
public:
    static Ref<OfficeUIInfo> Create() { return adoptRef(new OfficeUIInfo()); }

    // The password, borrowed, or none.
    String* GetPassword() const { return m_psPassword_.get(); }
    // Shares the string; setting the one already held does nothing.
    void SetPassword(RefPtr<String> password)
    {
        if (password.get() != m_psPassword_.get())
            m_psPassword_ = std::move(password);
    }

    // The number of progress steps expected.
    void SetExtent(int32_t extent) { m_iProgressExtent_ = extent; }
    int32_t GetExtent() const { return m_iProgressExtent_; }
    // The steps done; a subclass may report them.
    virtual void Progress(int32_t progress) { m_iProgress_ = progress; }
    int32_t GetProgress() const { return m_iProgress_; }
    // One step more, through Progress (saturates rather than wrapping).
    void StepProgress() { Progress(m_iProgress_ < INT32_MAX ? m_iProgress_ + 1 : m_iProgress_); }

    bool m_bSetCleanOnSave = true;

protected:
    OfficeUIInfo() = default;

private:
    int32_t m_iProgressExtent_ = 0;
    int32_t m_iProgress_ = 0;
    RefPtr<String> m_psPassword_;
};

} // namespace kelmo
