#pragma once
// The readable forms of the binary flow-data attributes in catalogue sources
// ("@flow-header", "@sound-points", ...): registered with the catalogue source
// reader and writer by this call, which whoever builds or dumps catalogues
// makes first. Later calls do nothing; returns false if a form could not be
// registered.
namespace velkora::flow {

bool registerSourceFormats();

} // namespace velkora::flow
