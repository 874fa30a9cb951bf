#pragma once
// Makes the framework's UI behaviours known to the template loader ("behaviour": "HintUI"). Called
// once at start-up (and by tests), before any template that names them is instantiated.
namespace unpark {
void RegisterFrameworkUI();
}
