#pragma once
// The framework's one way to the product's plug-in class: the VST 3 adapter asks this
// factory for its plug-in object and never names the product itself. The product's module
// defines getSockPlugIn; tests define their own.

class CPlugIn;

class CSockPluginFactory {
public:
    // A new plug-in object; the caller owns it and deletes it through its virtual destructor.
    static CPlugIn* getSockPlugIn();
};
