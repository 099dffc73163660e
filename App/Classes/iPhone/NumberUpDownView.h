#pragma once

// A compact numeric stepper (80 x 70): the upper half steps the number up,
// the lower half down, once per ended touch. A step stays within [min, max]
// and one that cannot move the number tells the delegate nothing.

#include "Platform/Foundation/String.h"
#include "Platform/UI/UIView.h"

#include <string>

namespace kelmo {

class NumberUpDownView;

class NumberUpDownViewDelegate {
public:
    virtual ~NumberUpDownViewDelegate() = default;
    virtual void increasedTappedOnNumberUpDownView(NumberUpDownView& view) = 0;
    virtual void decreasedTappedOnNumberUpDownView(NumberUpDownView& view) = 0;
};

class NumberUpDownView : public UIView {
public:
    static constexpr double kWidth = 80;
    static constexpr double kHeight = 70;
    static constexpr double kInset = 5;
    static constexpr double kCornerRadius = 9;
    // More decimals than a double holds show nothing more.
    static constexpr int kMaxDecimalPlaces = 15;

    static Ref<NumberUpDownView> initAtPoint(GraphicsPoint point);
    static Ref<NumberUpDownView> initWithFrame(GraphicsRect frame);

    void increase();
    void decrease();
    bool canIncrease() const;
    bool canDecrease() const;

    double number() const { return m_number; }
    void setNumber(double number) { m_number = number; }
    double min() const { return m_min; }
    void setMin(double min) { m_min = min; }
    double max() const { return m_max; }
    void setMax(double max) { m_max = max; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    int decimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(int places) { m_decimalPlaces = places; }
    const String* suffix() const { return m_suffix.get(); }
    void setSuffix(const String* suffix) { m_suffix = suffix ? suffix->Copy() : RefPtr<String>(); }
    NumberUpDownViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NumberUpDownViewDelegate* delegate) { m_delegate = delegate; }

    // Rounded half to even to the places, shortest form, "." separator;
    // empty for a number that is not finite.
    static std::string numberText(double number, int decimalPlaces);

    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

protected:
    explicit NumberUpDownView(GraphicsRect frame);

private:
    int m_decimalPlaces = 0;
    RefPtr<String> m_suffix;
    double m_number = 0;
    double m_min = 0;
    double m_max = 5;
    NumberUpDownViewDelegate* m_delegate = nullptr;
    double m_increment = 1;
};

} // namespace kelmo
