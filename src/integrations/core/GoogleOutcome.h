#pragma once

#include "integrations/core/GoogleFailure.h"

#include <functional>
#include <optional>

// What a request to Google gave: a value, or why there is none.
template <class T> struct GoogleOutcome {
    std::optional<T> value;
    GoogleFailure failure;

    // Takes the outcome when the request is over.
    using Then = std::function<void(GoogleOutcome)>;

    static GoogleOutcome ok(T v) { return {std::move(v), {}}; }
    static GoogleOutcome failed(GoogleFailure f) { return {std::nullopt, std::move(f)}; }
};
