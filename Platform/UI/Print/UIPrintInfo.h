#pragma once

// What a print job is: its kind of output, name, orientation and duplex,
// as the editors fill it in before presenting the print panel.

#include "Platform/Foundation/Object.h"

#include <string>

namespace kelmo {

class UIPrintInfo final : public Object {
public:
    enum class OutputType { kGeneral = 0, kPhoto = 1, kGrayscale = 2 };
    enum class Orientation { kPortrait = 0, kLandscape = 1 };
    enum class Duplex { kNone = 0, kLongEdge = 1, kShortEdge = 2 };

    // A new one: general output, no name, portrait, no duplex.
    static Ref<UIPrintInfo> printInfo() { return adoptRef(new UIPrintInfo()); }

    OutputType outputType = OutputType::kGeneral;
    // Shown as it is; cleaned where it becomes a server's job-name or a
    // file's name.
    std::string jobName;
    Orientation orientation = Orientation::kPortrait;
    Duplex duplex = Duplex::kNone;

    // The IPP "sides" value of the duplex.
    const char* sidesKeyword() const
    {
        return duplex == Duplex::kLongEdge ? "two-sided-long-edge"
            : duplex == Duplex::kShortEdge ? "two-sided-short-edge"
                                           : "one-sided";
    }

private:
    UIPrintInfo() = default;
};

} // namespace kelmo
