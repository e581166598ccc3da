// A unit of the higher library.
#pragma once
