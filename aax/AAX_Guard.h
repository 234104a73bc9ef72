#pragma once

#include "aax/AAX.h"

// Runs body (returning an AAX_Result) and turns any exception into AAX_ERROR_UNKNOWN_EXCEPTION:
// nothing thrown inside the library may reach the host.
template <typename Body> AAX_Result AAX_Guard(Body&& body) noexcept
{
  try
  {
    return body();
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}
