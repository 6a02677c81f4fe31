// The HTTP script functions (http_post_string, http_get, http_get_file, http_request),
// registered by InitFileFunctions between the ini and the JSON functions.
#pragma once

// Registers the HTTP functions in their order.
void InitHttpFunctions();
